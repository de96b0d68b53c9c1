#include "cli/standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace tevix::cli {

bool TStandardOutput::Drain() {
  const char* at = pbase();
  const char* const end = pptr();
  while (FError == 0 && at < end) {
    const ssize_t written = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(end - at));
    if (written > 0)
      at += written;
    else if (written < 0 && errno != EINTR)
      FError = errno;
    else if (written == 0)
      FError = EIO;  // no progress and no reason: do not spin
  }
  setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
  return FError == 0;
}

TStandardOutput::int_type TStandardOutput::overflow(int_type aChar) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(aChar, traits_type::eof())) return traits_type::not_eof(aChar);
  *pptr() = traits_type::to_char_type(aChar);
  pbump(1);
  return aChar;
}

int TStandardOutput::sync() { return Drain() ? 0 : -1; }

}  // namespace tevix::cli
