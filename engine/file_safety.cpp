#include "file_safety.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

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

[[noreturn]] void ThrowWriteError(const char* anAction, std::string_view aWhat,
                                  const std::string& aFileName, int anErrno) {
  throw std::system_error(anErrno != 0 ? anErrno : EIO, std::generic_category(),
                          std::string(anAction) + ' ' + std::string(aWhat) + " \"" + aFileName + '"');
}

// Writes aBytes to a file opened with aMode ("wb", or "wbx" for a new one).
// Returns 0, or the errno of the failing step with anAction set to it.
int WriteWhole(const std::string& aFileName, const char* aMode, std::string_view aBytes,
               const char*& anAction) {
  errno = 0;
  anAction = "Cannot create";
  std::FILE* file = std::fopen(aFileName.c_str(), aMode);
  if (file == nullptr) return errno != 0 ? errno : EIO;
  anAction = "Cannot write";
  errno = 0;
  const bool written = std::fwrite(aBytes.data(), 1, aBytes.size(), file) == aBytes.size() &&
                       std::fflush(file) == 0;
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  errno = 0;
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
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

void WriteFileAtomically(const std::string& aFileName, std::string_view aBytes, std::string_view aWhat) {
  const char* action = "Cannot create";
  std::error_code error;
  const fs::file_status status = fs::status(aFileName, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    if (const int failed = WriteWhole(aFileName, "wb", aBytes, action); failed != 0)
      ThrowWriteError(action, aWhat, aFileName, failed);
    return;
  }

  // A link to a file is followed, so that the link stays and its file is replaced.
  fs::path target = aFileName;
  if (fs::is_regular_file(status)) {
    const fs::path resolved = fs::canonical(target, error);
    if (!error) target = resolved;
  }
  std::random_device random;
  const std::string temporary = target.string() + ".tmp-" + std::to_string(random() % 1000000000u);
  if (const int failed = WriteWhole(temporary, "wbx", aBytes, action); failed != 0) {
    if (action != std::string_view("Cannot create")) fs::remove(temporary, error);  // only our own file
    ThrowWriteError(action, aWhat, aFileName, failed);
  }
  if (fs::is_regular_file(status)) fs::permissions(temporary, status.permissions(), error);
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    ThrowWriteError("Cannot write", aWhat, aFileName, error.value());
  }
}

}  // namespace tevix
