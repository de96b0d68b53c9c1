#pragma once
// A small text file read whole, for the readers of files that are parsed as
// one text (grid texts, Life patterns): checked first (CheckFileToRead, so a
// pipe, a device or a folder is refused unopened) and bounded by
// MaxReadFileSize even when it grows while being read.

#include <string>
#include <string_view>

namespace tevix {

// The bytes of aFileName. Throws std::system_error "Cannot read <aWhat>
// \"<aFileName>\": <reason>", a missing file included.
[[nodiscard]] std::string ReadWholeFile(const std::string& aFileName, std::string_view aWhat);

}  // namespace tevix
