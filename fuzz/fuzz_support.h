#pragma once
// Shared by the harnesses: a failed property aborts, which libFuzzer reports
// as a crash and keeps the input; cubes built once; and a scratch folder for
// the file harnesses.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/cube/cube_life.h"

namespace tevix::fuzz {

[[noreturn]] inline void Fail(const char* aWhat, const char* aFile, int aLine) {
  std::fprintf(stderr, "\n%s:%d: property failed: %s\n", aFile, aLine, aWhat);
  std::abort();
}

#define TEVIX_CHECK(aCondition) \
  ((aCondition) ? void(0) : ::tevix::fuzz::Fail(#aCondition, __FILE__, __LINE__))

inline std::string_view AsText(const std::uint8_t* aData, std::size_t aSize) {
  return {reinterpret_cast<const char*>(aData), aSize};
}

// A folder of this process's own under the temporary folder, made at the
// first call and removed when the process ends normally. The path is never
// destroyed, so the clean-up at exit can still read it.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path* const folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tevix-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return new std::filesystem::path(pattern);
  }();
  static const bool cleanUpRegistered = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(*folder, ignored);
  }) == 0;
  (void)cleanUpRegistered;
  return *folder;
}

// A cube built once: wiring the neighbours costs far more than one run of a
// harness. Every harness sets every cell it looks at before it looks.
inline tevix::TCubeLife& SharedCube(int anIndex = 0) {
  static tevix::TCubeLife cubes[3]{tevix::TCubeLife(2), tevix::TCubeLife(2), tevix::TCubeLife(2)};
  return cubes[anIndex];
}

inline std::string ScratchFile(std::string_view aName) { return (ScratchFolder() / aName).string(); }

inline void WriteBytes(const std::string& aFileName, std::string_view aBytes) {
  std::ofstream file(aFileName, std::ios::binary | std::ios::trunc);
  file.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
  TEVIX_CHECK(file.good());
}

inline std::string ReadBytes(const std::string& aFileName) {
  std::ifstream file(aFileName, std::ios::binary);
  TEVIX_CHECK(file.good());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace tevix::fuzz
