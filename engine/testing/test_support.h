#pragma once
// Small helpers shared by the engine tests: cell addresses as "f,p,c" texts
// and a temporary folder that removes itself.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/cube/cube_life.h"

// The sanitizers make the engine some ten times slower: heavy agreement
// tests run fewer cases under them.
#if defined(__SANITIZE_ADDRESS__)
#define TEVIX_TESTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEVIX_TESTS_SANITIZED 1
#endif
#endif

namespace tevix::testing {

#ifdef TEVIX_TESTS_SANITIZED
inline constexpr bool UnderSanitizers = true;
#else
inline constexpr bool UnderSanitizers = false;
#endif

inline std::string AddressOf(const TCubeCell& aCell) {
  return std::to_string(aCell.Face()) + ',' + std::to_string(aCell.Panel()) + ',' +
         std::to_string(aCell.Cell());
}

// The cell named by "f,p,c" (single digits), or null.
inline TCubeCell* CellAt(const TCubeLife& aCube, std::string_view anAddress) {
  if (anAddress.size() != 5) return nullptr;
  return aCube.Cell(anAddress[0] - '0', anAddress[2] - '0', anAddress[4] - '0');
}

// The neighbour list as "f,p,c" items joined by single spaces.
inline std::string NeighbourAddresses(const TCubeCell& aCell) {
  std::string text;
  for (int i = 0; i < aCell.NeighbourCount(); ++i) {
    if (!text.empty()) text += ' ';
    text += AddressOf(*aCell.Neighbour(i));
  }
  return text;
}

template <typename Visit>
void ForEachCell(const TCubeLife& aCube, Visit aVisit) {
  for (int f = 0; f < FaceCountOfCube; ++f)
    for (int p = 0; p < PanelsPerFace; ++p)
      for (int c = 0; c < CellsPerPanel; ++c) aVisit(*aCube.Cell(f, p, c));
}

class TTempDir {
 public:
  TTempDir() {
    // Test processes may run side by side: a random name keeps them apart.
    std::random_device random;
    const auto name = std::to_string(random()) + '-' + std::to_string(random());
    FPath = std::filesystem::temp_directory_path() / ("tevix-engine-test-" + name);
    std::filesystem::create_directories(FPath);
  }
  ~TTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return FPath; }
  [[nodiscard]] std::string File(std::string_view aName) const { return (FPath / aName).string(); }

 private:
  std::filesystem::path FPath;
};

inline std::string ReadBytes(const std::string& aFileName) {
  std::ifstream file(aFileName, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void WriteBytes(const std::string& aFileName, std::string_view aBytes) {
  std::ofstream file(aFileName, std::ios::binary | std::ios::trunc);
  file.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
}

// The start-up pattern and rule strings of the program.
inline constexpr std::string_view StartPattern =
    "0,2,0;0,2,2;0,2,3;1,0,0;1,0,1;1,1,0;2,0,0;2,0,1;2,0,3;2,1,0;2,1,2;2,1,3;2,3,0;2,3,1;2,3,3;"
    "3,2,0;3,2,2;5,1,1";
inline constexpr std::string_view StartRuleGreen = "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0";
inline constexpr std::string_view StartRuleRed = "0,2,1; 1,0,0; 1,1,0; 1,3,0";

}  // namespace tevix::testing
