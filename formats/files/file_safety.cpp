#include "formats/files/file_safety.h"

#include <cerrno>
#include <filesystem>
#include <random>

#include "formats/files/temporary_files.h"

namespace tevix {

namespace {

namespace fs = std::filesystem;

// Reasons for refusing a path that have no errno of their own.
enum class TRefusal { Pipe = 1, Device, Socket, NotPlain, TooLarge };

class TRefusalCategory final : public std::error_category {
 public:
  [[nodiscard]] const char* name() const noexcept override { return "tevix file"; }
  [[nodiscard]] std::string message(int aValue) const override {
    switch (static_cast<TRefusal>(aValue)) {
      case TRefusal::Pipe:
        return "is a pipe, not a plain file";
      case TRefusal::Device:
        return "is a device, not a plain file";
      case TRefusal::Socket:
        return "is a socket, not a plain file";
      case TRefusal::NotPlain:
        return "is not a plain file";
      case TRefusal::TooLarge:
        return "is larger than " + std::to_string(MaxReadFileSize >> 20) + " MB";
    }
    return "cannot be read";
  }
};

std::error_code Refused(TRefusal aReason) {
  static const TRefusalCategory category;
  return {static_cast<int>(aReason), category};
}

std::error_code FromErrno(int anErrno) { return {anErrno != 0 ? anErrno : EIO, std::generic_category()}; }

[[noreturn]] void Throw(const char* anAction, std::string_view aWhat, const std::string& aFileName,
                        std::error_code anError) {
  throw std::system_error(anError, std::string(anAction) + ' ' + std::string(aWhat) + " \"" + aFileName + '"');
}

// Where a write to a path lands: the path's final target once every
// symbolic link is followed, and whether that target is replaced through a
// temporary file (a plain file or a new name) or written in place (a pipe
// or a device).
struct TTarget {
  fs::path Path;
  bool InPlace = false;
};

// As the system counts hops before it says ELOOP.
constexpr int MaxLinkHops = 40;

TTarget FindTarget(const std::string& aFileName, std::string_view aWhat) {
  const auto refuse = [&](std::error_code anError) {
    Throw("Cannot create", aWhat, aFileName, anError);
  };
  if (aFileName.empty()) refuse(std::make_error_code(std::errc::no_such_file_or_directory));
  TTarget target{aFileName};
  fs::file_status status;
  for (int hops = 0;; ++hops) {
    std::error_code error;
    status = fs::symlink_status(target.Path, error);
    if (status.type() == fs::file_type::not_found) {
      // A missing name is a new file; a path through a plain file or an
      // over-long name is an error to report.
      if (error && error.value() != ENOENT) refuse(error);
      break;
    }
    if (error) refuse(error);
    if (status.type() != fs::file_type::symlink) break;
    if (hops == MaxLinkHops) refuse(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    const fs::path link = fs::read_symlink(target.Path, error);
    if (error) refuse(error);
    target.Path = link.is_absolute() ? link : target.Path.parent_path() / link;
  }
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
      return target;
    case fs::file_type::fifo:
    case fs::file_type::character:
    case fs::file_type::block:
      target.InPlace = true;
      return target;
    case fs::file_type::directory:
      refuse(std::make_error_code(std::errc::is_a_directory));
      break;
    case fs::file_type::socket:
      refuse(Refused(TRefusal::Socket));
      break;
    default:
      break;
  }
  refuse(Refused(TRefusal::NotPlain));
  return target;
}

// Opens a new file beside aTarget under a name of its own ("wbx": never an
// existing one). Returns the file, or null with errno set.
std::FILE* OpenTemporary(const fs::path& aTarget, std::string& aName) {
  static thread_local std::mt19937 random{std::random_device{}()};
  const fs::path folder = aTarget.parent_path().empty() ? fs::path(".") : aTarget.parent_path();
  // Short, so that a target whose name is at the length limit still has one.
  const std::string stem = aTarget.filename().string().substr(0, 32);
  for (int attempt = 0;; ++attempt) {
    aName = (folder / ('.' + stem + '.' + std::to_string(random() % 1000000000u) + ".tmp")).string();
    errno = 0;
    std::FILE* file = std::fopen(aName.c_str(), "wbx");
    if (file != nullptr || errno != EEXIST || attempt == 10) return file;
  }
}

}  // namespace

std::error_code FileTooLarge() { return Refused(TRefusal::TooLarge); }

std::error_code CheckFileToRead(const std::string& aFileName, std::uintmax_t aMaxSize) {
  if (aFileName.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  std::error_code error;
  const fs::file_status status = fs::status(aFileName, error);
  // A name through a plain file ("a.txt/b") is reported too, not ignored.
  if (status.type() == fs::file_type::not_found)
    return error && error.value() != ENOENT ? error : std::make_error_code(std::errc::no_such_file_or_directory);
  if (error) return error;
  switch (status.type()) {
    case fs::file_type::regular:
      break;
    case fs::file_type::directory:
      return std::make_error_code(std::errc::is_a_directory);
    case fs::file_type::fifo:
      return Refused(TRefusal::Pipe);
    case fs::file_type::block:
    case fs::file_type::character:
      return Refused(TRefusal::Device);
    case fs::file_type::socket:
      return Refused(TRefusal::Socket);
    default:
      return Refused(TRefusal::NotPlain);
  }
  const std::uintmax_t size = fs::file_size(aFileName, error);
  if (error) return error;
  return size > aMaxSize ? Refused(TRefusal::TooLarge) : std::error_code();
}

TOutputFile::TOutputFile(const std::string& aFileName, std::string_view aWhat)
    : FFileName(aFileName), FWhat(aWhat) {
  const TTarget target = FindTarget(aFileName, aWhat);
  FTarget = target.Path.string();
  if (target.InPlace) {
    errno = 0;
    FFile = std::fopen(FTarget.c_str(), "wb");
  } else {
    FFile = OpenTemporary(target.Path, FTemporary);
    if (FFile != nullptr) {
      // Absolute, so that a change of folder cannot send the removal elsewhere.
      std::error_code error;
      const fs::path absolute = fs::absolute(FTemporary, error);
      FSlot = RegisterTemporaryFile(error ? FTemporary : absolute.string());
    }
  }
  if (FFile == nullptr) {
    FTemporary.clear();  // nothing of ours to remove
    Fail("Cannot create", errno);
  }
}

TOutputFile::~TOutputFile() {
  if (FFile != nullptr) std::fclose(FFile);
  if (!FTemporary.empty()) std::remove(FTemporary.c_str());
  ForgetTemporaryFile(FSlot);
}

void TOutputFile::Fail(const char* anAction, int anErrno) {
  if (FFile != nullptr) std::fclose(FFile);
  FFile = nullptr;
  if (!FTemporary.empty()) std::remove(FTemporary.c_str());
  FTemporary.clear();
  ForgetTemporaryFile(FSlot);
  FSlot = -1;
  Throw(anAction, FWhat, FFileName, FromErrno(anErrno));
}

void TOutputFile::Write(std::string_view aBytes) {
  if (FFile == nullptr) Throw("Cannot write", FWhat, FFileName, std::make_error_code(std::errc::bad_file_descriptor));
  errno = 0;
  if (std::fwrite(aBytes.data(), 1, aBytes.size(), FFile) != aBytes.size()) Fail("Cannot write", errno);
}

void TOutputFile::Commit() {
  if (FFile == nullptr) Throw("Cannot write", FWhat, FFileName, std::make_error_code(std::errc::bad_file_descriptor));
  errno = 0;
  if (std::fflush(FFile) != 0) Fail("Cannot write", errno);
  std::FILE* file = FFile;
  FFile = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) Fail("Cannot write", errno);
  if (FTemporary.empty()) return;
  std::error_code error;
  const fs::file_status old = fs::status(FTarget, error);
  if (fs::is_regular_file(old)) fs::permissions(FTemporary, old.permissions(), error);
  error.clear();
  fs::rename(FTemporary, FTarget, error);
  if (error) Fail("Cannot write", error.value());
  FTemporary.clear();
  ForgetTemporaryFile(FSlot);
  FSlot = -1;
}

void WriteFileAtomically(const std::string& aFileName, std::string_view aBytes, std::string_view aWhat) {
  TOutputFile file(aFileName, aWhat);
  file.Write(aBytes);
  file.Commit();
}

void CheckFileToWrite(const std::string& aFileName, std::string_view aWhat) {
  const TTarget target = FindTarget(aFileName, aWhat);
  // A pipe or device is not opened: that would block, or end a reader's input.
  if (target.InPlace) return;
  std::string temporary;
  std::FILE* file = OpenTemporary(target.Path, temporary);
  if (file == nullptr) Throw("Cannot create", aWhat, aFileName, FromErrno(errno));
  std::fclose(file);
  std::remove(temporary.c_str());
}

}  // namespace tevix
