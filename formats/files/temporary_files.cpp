#include "formats/files/temporary_files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace tevix {

namespace {

// Free: nothing; Busy: being filled, or taken by the handler; Live: a file
// to remove. The handler takes a slot Live -> Busy, so that a slot it reads
// is never filled again under it.
enum : int { Free, Busy, Live };
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the flags");

// More than the files the program writes at once; a path up to the
// system's longest.
constexpr int SlotCount = 64;
constexpr std::size_t PathCapacity = 4096;

struct TSlot {
  std::atomic<int> State{Free};
  char Path[PathCapacity];
};

TSlot Slots[SlotCount];  // untouched pages until used: no cost to a process that writes nothing

extern "C" void RemoveAndRaise(int aSignal) {
  const int savedErrno = errno;
  for (TSlot& slot : Slots) {
    int expected = Live;
    if (slot.State.compare_exchange_strong(expected, Busy)) ::unlink(slot.Path);
  }
  errno = savedErrno;
  // The action was reset to the default on entry: raised again, the signal
  // ends the process once the handler returns.
  std::raise(aSignal);
}

}  // namespace

int RegisterTemporaryFile(const std::string& aPath) noexcept {
  if (aPath.empty() || aPath.size() >= PathCapacity) return -1;
  for (int i = 0; i < SlotCount; ++i) {
    int expected = Free;
    if (!Slots[i].State.compare_exchange_strong(expected, Busy)) continue;
    std::memcpy(Slots[i].Path, aPath.c_str(), aPath.size() + 1);
    Slots[i].State.store(Live);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int aSlot) noexcept {
  if (aSlot < 0 || aSlot >= SlotCount) return;
  // A slot the handler took stays taken: the process is ending.
  int expected = Live;
  Slots[aSlot].State.compare_exchange_strong(expected, Free);
}

void RemoveTemporaryFilesOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace tevix
