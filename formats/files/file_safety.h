#pragma once
// Reading and writing files so that hostile paths and failing disks cannot
// hurt. Every reader of the program's files (pattern files, settings files,
// the INI file, atlas CSVs) first asks CheckFileToRead; every file the
// program writes (pattern and settings files, the INI file, PNG and GIF
// pictures, CSVs) goes through TOutputFile, the one writer, so that one
// policy decides what a write may replace:
// - a plain file or a new name is replaced atomically: the bytes go to a
//   temporary file in the same folder, renamed over the target only when
//   written and closed in full, so the old file survives any failure;
// - a symbolic link is followed to its final target, which is replaced as
//   above; the link stays a link;
// - a pipe or a device is written in place (renaming over it would replace
//   the pipe or the device itself), and a failed write there is reported;
// - anything else (a folder, a socket) is refused.
// Nothing but a plain file is ever replaced by a file of ours. A temporary
// file is removed as well when SIGINT, SIGTERM or SIGHUP ends the process,
// once the program has called RemoveTemporaryFilesOnSignals
// (temporary_files.h). Written with the standard library alone because the
// engine may use nothing else; the window and the runner share it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace tevix {

// No file the program reads comes near this: a settings file is under 1 KB
// at size 4 and about 2 MB at the largest size, a pattern file under 600
// bytes, a grid text under 7 MB. Anything larger is refused unread.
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

// A file being written under the policy above. The constructor finds the
// target and opens the temporary file (or the pipe or device itself), so a
// missing or read-only folder, a folder in the file's place and the like are
// reported before any work. Until Commit, the target is untouched (a pipe or
// device excepted); destroying an uncommitted file removes the temporary
// file. Errors are std::system_error whose what() is "Cannot create <aWhat>
// \"<aFileName>\": <reason>" or the same with "Cannot write". (No flush to
// the disk is forced: the standard library has none; a killed process still
// leaves the old file or the new one, never a torn one.)
class TOutputFile {
 public:
  explicit TOutputFile(const std::string& aFileName, std::string_view aWhat = "file");
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  void Write(std::string_view aBytes);
  // Closes the file and puts it in place.
  void Commit();

  [[nodiscard]] const std::string& FileName() const { return FFileName; }

 private:
  [[noreturn]] void Fail(const char* anAction, int anErrno);

  std::string FFileName;  // as given, for messages
  std::string FWhat;
  std::string FTarget;     // the final target of any links
  std::string FTemporary;  // empty when written in place
  int FSlot = -1;          // of FTemporary among the files removed on a signal
  std::FILE* FFile = nullptr;
};

// Replaces aFileName with aBytes through a TOutputFile.
void WriteFileAtomically(const std::string& aFileName, std::string_view aBytes,
                         std::string_view aWhat = "file");

// Throws what TOutputFile would throw for aFileName before writing a byte,
// and leaves nothing behind: for checking an output before long work.
void CheckFileToWrite(const std::string& aFileName, std::string_view aWhat = "file");

}  // namespace tevix
