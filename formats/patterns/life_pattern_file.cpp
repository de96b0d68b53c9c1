#include "formats/patterns/life_pattern_file.h"

#include <algorithm>
#include <cctype>

#include "formats/files/whole_file.h"

namespace tevix {

bool IsLifePatternFileName(std::string_view aFileName) {
  const std::size_t dot = aFileName.rfind('.');
  if (dot == std::string_view::npos || aFileName.find('/', dot) != std::string_view::npos) return false;
  std::string extension(aFileName.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "rle" || extension == "cells";
}

TLifePattern ReadLifePatternFile(const std::string& aFileName) {
  return ParseLifePattern(ReadWholeFile(aFileName, "pattern file"));
}

}  // namespace tevix
