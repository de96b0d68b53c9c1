#pragma once
// Shared by the harnesses: a failed property aborts, which libFuzzer reports
// as a crash and keeps the input; cubes built once; a scratch folder for the
// file harnesses; the peak of the heap while a reader works; and the lines a
// refusal may name.

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>
#include <charconv>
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

// ---- memory ----------------------------------------------------------------

namespace detail {
inline std::atomic<std::int64_t> HeapNow{0};
inline std::atomic<std::int64_t> HeapPeak{0};

inline void CountMalloc(const volatile void*, std::size_t aSize) {
  const std::int64_t now = HeapNow.fetch_add(static_cast<std::int64_t>(aSize), std::memory_order_relaxed) +
                           static_cast<std::int64_t>(aSize);
  std::int64_t peak = HeapPeak.load(std::memory_order_relaxed);
  while (now > peak && !HeapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

inline void CountFree(const volatile void* aPointer) {
  if (aPointer != nullptr)
    HeapNow.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(aPointer)), std::memory_order_relaxed);
}
}  // namespace detail

// The most heap taken at once, above what was taken when it began, while it
// lives: the sanitizer's malloc and free hooks keep the count (libFuzzer's
// -rss_limit_mb only sees a blow-up once it reaches gigabytes, and not at
// all when the memory is freed in between).
class TPeakMemory {
 public:
  TPeakMemory() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(detail::CountMalloc, detail::CountFree) != 0;
    TEVIX_CHECK(installed);
    FStart = detail::HeapNow.load(std::memory_order_relaxed);
    detail::HeapPeak.store(FStart, std::memory_order_relaxed);
  }

  [[nodiscard]] std::size_t Bytes() const {
    return static_cast<std::size_t>(std::max<std::int64_t>(0, detail::HeapPeak.load(std::memory_order_relaxed) - FStart));
  }

 private:
  std::int64_t FStart = 0;
};

// What any reader may take besides a small multiple of its input and what
// it gives back: buffers of a fixed size, the first call's static tables.
inline constexpr std::size_t HeapSlack = 256 << 10;

// Fails when the peak passes aFactor times the input, and aResultFactor
// times what the reader gave back (twice: a vector's spare room), and the
// slack.
inline void CheckPeak(const TPeakMemory& aPeak, std::size_t aFactor, std::size_t anInputSize,
                      std::size_t aResultBytes = 0, std::size_t aResultFactor = 2) {
  const std::size_t allowed = aFactor * anInputSize + aResultFactor * aResultBytes + HeapSlack;
  if (aPeak.Bytes() <= allowed) return;
  std::fprintf(stderr, "\nthe heap's peak: %zu bytes for %zu bytes of input and %zu given back (allowed %zu)\n",
               aPeak.Bytes(), anInputSize, aResultBytes, allowed);
  Fail("the reader's memory stays within a small multiple of its input", __FILE__, __LINE__);
}

// ---- lines -----------------------------------------------------------------

// The lines an editor shows for a text: one more than its line ends (the
// empty text is one empty line, and a text ending in a line end shows an
// empty line after it, where a missing line would go). Lines end in LF,
// and with aCrEndsLines in CR LF or CR as well.
inline std::uint64_t LineCount(std::string_view aText, bool aCrEndsLines = false) {
  std::uint64_t count = 1;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    if (aCrEndsLines && aText[i] == '\r') {
      ++count;
      if (i + 1 < aText.size() && aText[i + 1] == '\n') ++i;
    } else if (aText[i] == '\n') {
      ++count;
    }
  }
  return count;
}

// The number after the first "line " of a message; 0 when there is none.
inline std::uint64_t LineNamed(std::string_view aMessage) {
  for (std::size_t at = aMessage.find("line "); at != std::string_view::npos; at = aMessage.find("line ", at + 1)) {
    const char* const start = aMessage.data() + at + 5;
    std::uint64_t number = 0;
    if (const auto [end, error] = std::from_chars(start, aMessage.data() + aMessage.size(), number);
        error == std::errc() && end != start)
      return number;
  }
  return 0;
}

// A refusal's line exists in the text it read.
inline void CheckLineExists(std::uint64_t aLine, std::string_view aText, std::string_view aMessage,
                            bool aCrEndsLines = false) {
  const std::uint64_t lines = LineCount(aText, aCrEndsLines);
  if (aLine >= 1 && aLine <= lines) return;
  std::fprintf(stderr, "\nline %llu of a text of %llu lines: %.*s\n", static_cast<unsigned long long>(aLine),
               static_cast<unsigned long long>(lines), static_cast<int>(std::min<std::size_t>(aMessage.size(), 500)),
               aMessage.data());
  Fail("a refusal names a line of the text", __FILE__, __LINE__);
}

}  // namespace tevix::fuzz
