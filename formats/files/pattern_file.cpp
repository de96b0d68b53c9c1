// The pattern file of the cube of size 4: one pattern text on its first
// line. TCubeLife declares LoadPattern and SavePattern; they are defined
// here, beside the one writer and the file checks, so the engine itself
// touches no file.

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/cube/cube_life.h"
#include "formats/files/file_safety.h"

namespace tevix {

namespace {

[[noreturn]] void ThrowFileError(const char* anAction, const std::string& aFileName, int anErrno) {
  throw std::system_error(anErrno != 0 ? anErrno : EIO, std::generic_category(),
                          std::string(anAction) + " pattern file \"" + aFileName + "\"");
}

}  // namespace

void TCubeLife::LoadPattern(const std::string& aFileName) {
  if (const std::error_code refused = CheckFileToRead(aFileName)) {
    if (refused == std::errc::no_such_file_or_directory) return;
    throw std::system_error(refused, "Cannot read pattern file \"" + aFileName + '"');
  }

  errno = 0;
  std::ifstream file(aFileName, std::ios::binary);
  if (!file) ThrowFileError("Cannot open", aFileName, errno);
  // The first line, read in pieces up to the size limit: the file may have
  // grown since it was checked.
  std::string line;
  std::array<char, 4096> piece;
  for (;;) {
    file.read(piece.data(), piece.size());
    const auto begin = piece.cbegin();
    const auto end = begin + file.gcount();
    const auto lineEnd = std::find(begin, end, '\n');
    line.append(begin, lineEnd);
    if (lineEnd != end || !file) break;
    if (line.size() > MaxReadFileSize)
      throw std::system_error(FileTooLarge(), "Cannot read pattern file \"" + aFileName + '"');
  }
  if (file.bad()) ThrowFileError("Cannot read", aFileName, errno);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  SetPattern(line);
}

void TCubeLife::SavePattern(const std::string& aFileName) const {
  WriteFileAtomically(aFileName, Pattern() + "\r\n", "pattern file");
}

}  // namespace tevix
