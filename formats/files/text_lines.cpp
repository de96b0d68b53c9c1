#include "formats/files/text_lines.h"

#include <cerrno>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "formats/files/file_safety.h"

namespace tevix {

namespace {

std::string Quoted(const std::string& aFileName) { return '"' + aFileName + '"'; }

}  // namespace

TTextLines::TTextLines(const std::string& aFileName, std::size_t aMaxLine, std::string_view aWhat)
    : FFileName(aFileName),
      FWhat(aWhat),
      FMaxLine(aMaxLine),
      // Room for the CR and one byte too many.
      FBuffer(aMaxLine + 2) {
  // The size is bounded by the lines' length and number, not here.
  if (const std::error_code refused = CheckFileToRead(aFileName, std::numeric_limits<std::uintmax_t>::max()))
    throw std::system_error(refused, "Cannot read " + FWhat + ' ' + Quoted(aFileName));
  FFile.open(aFileName, std::ios::binary);
  if (!FFile) throw std::system_error(errno, std::generic_category(), "Cannot read " + FWhat + ' ' + Quoted(aFileName));
}

std::optional<std::string> TTextLines::Next() {
  if (!FFile.good()) return std::nullopt;
  FFile.getline(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
  const auto read = static_cast<std::size_t>(FFile.gcount());
  if (FFile.bad()) throw std::system_error(EIO, std::generic_category(), "Cannot read " + FWhat + ' ' + Quoted(FFileName));
  if (read == 0 && FFile.eof()) return std::nullopt;
  ++FNumber;
  if (FFile.fail() && !FFile.eof()) throw std::runtime_error(Where() + " is longer than " + std::to_string(FMaxLine) + " bytes");
  const bool ended = !FFile.eof();  // a line feed was taken
  FEnded = ended;
  std::string line(FBuffer.data(), read - (ended ? 1 : 0));
  if (FNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  const bool crlf = !line.empty() && line.back() == '\r';
  if (crlf) line.pop_back();
  if (ended) {
    if (!FCrLf) FCrLf = crlf;
    if (*FCrLf != crlf)
      throw std::runtime_error(Where() + " ends in " + (crlf ? "CR LF" : "LF") + " where the lines before end in " +
                               (crlf ? "LF" : "CR LF"));
  }
  return line;
}

std::string TTextLines::Where() const { return Quoted(FFileName) + " line " + std::to_string(FNumber); }

}  // namespace tevix
