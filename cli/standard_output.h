#pragma once
// The runner's standard output as a stream buffer that remembers why a
// write failed (a full disk, a broken connection), so that main ends every
// command alike when what it printed did not all arrive: exit 1 with a line
// saying why. A failed write stops the output there; later text is dropped
// and the stream goes bad, as any failing stream does.

#include <array>
#include <streambuf>

namespace tevix::cli {

class TStandardOutput : public std::streambuf {
 public:
  TStandardOutput() { setp(FBuffer.data(), FBuffer.data() + FBuffer.size()); }

  // The errno of the first write that failed; 0 while every write went well.
  [[nodiscard]] int Error() const { return FError; }

 protected:
  int_type overflow(int_type aChar) override;
  int sync() override;

 private:
  // Writes what the buffer holds to descriptor 1 and empties it; false when
  // that fails now or failed before.
  bool Drain();

  std::array<char, 1 << 16> FBuffer{};
  int FError = 0;
};

}  // namespace tevix::cli
