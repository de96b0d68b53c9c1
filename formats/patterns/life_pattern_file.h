#pragma once
// Life pattern files as Life programs name and read them: ".rle" and
// ".cells" (in any case), an RLE or plaintext pattern (life_pattern.h) up
// to MaxReadFileSize.

#include <string>
#include <string_view>

#include "formats/patterns/life_pattern.h"

namespace tevix {

[[nodiscard]] bool IsLifePatternFileName(std::string_view aFileName);

// Throws std::system_error "Cannot read pattern file \"<name>\": <reason>"
// for a file that cannot be read, TLifePatternError for one that holds no
// pattern.
[[nodiscard]] TLifePattern ReadLifePatternFile(const std::string& aFileName);

}  // namespace tevix
