#include "formats/files/whole_file.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "formats/files/file_safety.h"

namespace tevix {

std::string ReadWholeFile(const std::string& aFileName, std::string_view aWhat) {
  const std::string what = "Cannot read " + std::string(aWhat) + " \"" + aFileName + '"';
  if (const std::error_code refused = CheckFileToRead(aFileName)) throw std::system_error(refused, what);
  errno = 0;
  std::ifstream file(aFileName, std::ios::binary);
  if (!file) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), what);
  std::string text;
  std::array<char, 1 << 16> piece;
  while (file.read(piece.data(), piece.size()) || file.gcount() > 0) {
    text.append(piece.data(), static_cast<std::size_t>(file.gcount()));
    if (text.size() > MaxReadFileSize) throw std::system_error(FileTooLarge(), what);
  }
  if (file.bad()) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), what);
  return text;
}

}  // namespace tevix
