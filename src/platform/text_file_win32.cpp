/*
 * Builds error messages from the system's own text, tells which errors shut a whole medium to
 * writes, writes through ReplaceFileContents, and reads whole files on Windows. FileHandle closes
 * its handle when it leaves scope, so the early returns of ReadWholeFile close the file too.
 */
#include <windows.h>

#include "platform/error.h"
#include "platform/replace_file.h"
#include "platform/system_message_win32.h"
#include "platform/text_file.h"

namespace ondrill {
namespace {

// Owns one handle and closes it at most once; copying is deleted so that two owners never close
// the same handle.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE Get() const { return handle_; }
  // True when nothing was open; afterwards the handle is marked invalid, so the destructor's call
  // does nothing more.
  bool Close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    const bool ok = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

[[noreturn]] void RaiseCannotCreate(const std::string& path, DWORD error) {
  throw OndrillError(CannotCreateMessage(path, error), error);
}

}  // namespace

std::string SystemErrorText(uint32_t error) {
  return SystemMessage(error);
}

std::string CannotCreateMessage(const std::string& path, uint32_t error) {
  return "Cannot create file \"" + path + "\". " + SystemMessage(error);
}

bool FailsEveryWrite(uint32_t error) {
  switch (error) {
    // A full disk, a write-protected medium, or a device not ready or gone refuses every file, not
    // just this one.
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_WRITE_PROTECT:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_REMOVED:
      return true;
    default:
      return false;
  }
}

uint32_t WriteBytesUnlessNameRefused(const std::string& path, std::string_view bytes) {
  bool renameFailed = false;
  const uint32_t error = ReplaceFileContents(path, bytes, /*flushToDisk=*/false, &renameFailed);
  // Only a refused final rename comes back as a code; a failure to create, write or close raises.
  if (error != 0 && !renameFailed) RaiseCannotCreate(path, error);
  return error;
}

void WriteBytesToFile(const std::string& path, std::string_view bytes) {
  if (const uint32_t error = ReplaceFileContents(path, bytes, /*flushToDisk=*/false)) {
    RaiseCannotCreate(path, error);
  }
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  // Sharing read and write lets the read go on while another program has the file open, even for
  // writing.
  const FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return false;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    // A failed read returns false, and the bytes read before it stay in `contents`.
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) return false;
    // Zero bytes read is the end of the file.
    if (got == 0) return true;
    contents.append(buffer, got);
  }
}

}  // namespace ondrill
