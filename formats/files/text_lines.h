#pragma once
// The lines of a text file one at a time, for the readers of files that may
// be large (the CSVs that merges join): each line at most a bound long (a
// longer one is refused before it is read in full), a UTF-8 byte-order mark
// and CR LF line ends taken, so long as every line ends as the first one
// does.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevix {

class TTextLines {
 public:
  // Opens aFileName (CheckFileToRead first: pipes, devices and folders are
  // refused unopened); throws std::system_error "Cannot read <aWhat>
  // \"<aFileName>\": <reason>".
  TTextLines(const std::string& aFileName, std::size_t aMaxLine, std::string_view aWhat);

  // The next line without its end, or nothing at the end of the file.
  // Throws std::runtime_error naming the line for one that is too long or
  // ends otherwise than the first, std::system_error when reading fails.
  std::optional<std::string> Next();

  // "\"a.csv\" line 7", the line last given.
  [[nodiscard]] std::string Where() const;
  [[nodiscard]] std::uint64_t Number() const { return FNumber; }
  // Whether the line last given ended in a line end: the last line of a
  // file cut short does not, and may have lost its end.
  [[nodiscard]] bool Ended() const { return FEnded; }
  [[nodiscard]] const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  std::string FWhat;
  std::size_t FMaxLine;
  std::ifstream FFile;
  std::uint64_t FNumber = 0;  // of the last line given
  std::optional<bool> FCrLf;
  bool FEnded = false;
  std::vector<char> FBuffer;
};

}  // namespace tevix
