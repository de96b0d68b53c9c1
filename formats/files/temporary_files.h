#pragma once
// The temporary files of the one writer (file_safety.h) that are being
// written, kept where a signal handler can reach them: Ctrl+C, a kill or a
// closed terminal would otherwise leave a hidden file beside the target,
// as large as what was written so far (a GIF, a census CSV).
//
// The registry is a fixed table of paths, filled and emptied with atomic
// flags, so the handler needs no lock and no allocation: it removes every
// registered file, then lets the signal take its default action, so the
// process ends as it would have (its exit status names the signal). A path
// too long for a slot, or a file written while every slot is taken, is only
// not removed on a signal.

#include <string>

namespace tevix {

// Registers aPath, a temporary file just created, for removal on a signal.
// Returns the slot to forget it by, or -1 when it could not be registered.
[[nodiscard]] int RegisterTemporaryFile(const std::string& aPath) noexcept;

// Forgets the file of aSlot (-1: none), once it is renamed or removed.
void ForgetTemporaryFile(int aSlot) noexcept;

// Installs the handler for SIGINT, SIGTERM and SIGHUP, except where the
// process was started ignoring the signal (nohup), which stays ignored.
// Called once, early, by the runner and the window.
void RemoveTemporaryFilesOnSignals();

}  // namespace tevix
