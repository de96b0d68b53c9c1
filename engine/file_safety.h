#pragma once
// Reading and writing files so that hostile paths and failing disks cannot
// hurt: every reader of the program's files (pattern files, settings files,
// the INI file) first asks CheckFileToRead, and pattern files are written
// through WriteFileAtomically. Written here with the standard library alone
// because the engine may use nothing else; the window and the runner share it
// so that there is one place that decides what may be read.

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace tevix {

// No file the program reads comes near this: a settings file is under 1 KB,
// a pattern file under 600 bytes. Anything larger is refused unread.
inline constexpr std::uintmax_t MaxReadFileSize = 16u << 20;

// What aFileName names, found without opening it (so a pipe never blocks):
// - no error: a plain file of at most aMaxSize bytes, to be read;
// - std::errc::no_such_file_or_directory: nothing is at that path (the empty
//   name neither); callers ignore it without a word;
// - any other error: a folder, a pipe, a device, a socket, a symbolic link
//   loop, an over-long name, a path through a plain file, a file larger than
//   aMaxSize. Its message() is the reason to show ("Is a directory",
//   "is a pipe, not a plain file", "File name too long", ...).
[[nodiscard]] std::error_code CheckFileToRead(const std::string& aFileName,
                                              std::uintmax_t aMaxSize = MaxReadFileSize);

// The error for a file that grew past aMaxSize while it was read.
[[nodiscard]] std::error_code FileTooLarge();

// Replaces aFileName with aBytes so that the old file survives any failure:
// the bytes go to a new file in the same folder, which is renamed over the
// target only when it has been written and closed in full. A target that
// exists and is no plain file (a device such as /dev/full, a pipe) is written
// directly, since renaming over it would replace the device itself. Throws
// std::system_error whose what() is "Cannot create <aWhat> \"<aFileName>\":
// <reason>" or the same with "Cannot write". (No flush to the disk is
// forced: the standard library has none; a killed process still leaves the
// old file or the new one, never a torn one.)
void WriteFileAtomically(const std::string& aFileName, std::string_view aBytes,
                         std::string_view aWhat = "file");

}  // namespace tevix
