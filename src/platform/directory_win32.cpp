#include <windows.h>

#include <vector>

#include "platform/directory.h"
#include "platform/error.h"
#include "platform/system_message_win32.h"

namespace ondrill {
namespace {

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

// The system matches the wildcard (including its short-name rules) and gives
// the entries in its own order with their real attribute words; the sizes
// come with them, so `withSizes` costs nothing here.
std::vector<DirEntry> ListDirectory(const std::string& directory, const std::string& pattern,
                                    bool /*withSizes*/) {
  std::vector<DirEntry> entries;
  WIN32_FIND_DATAA data;
  const FindHandle find(::FindFirstFileA((directory + pattern).c_str(), &data));
  if (find.Get() == INVALID_HANDLE_VALUE) return entries;
  do {
    DirEntry entry;
    entry.Name = data.cFileName;
    entry.Attributes = data.dwFileAttributes;
    entry.Size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entries.push_back(std::move(entry));
  } while (::FindNextFileA(find.Get(), &data));
  return entries;
}

TFolderListing::TFolderListing(const std::string& directory) : directory_(directory) {
  // Each pattern is listed by the system as it is asked for; whether the
  // folder can be listed at all is asked once, here.
  WIN32_FIND_DATAA data;
  const FindHandle find(::FindFirstFileA((directory + "*").c_str(), &data));
  if (find.Get() == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) error_ = error;
  }
}

namespace {

// Volume serial number and file index: the same file or folder reached
// through a junction or a link gives the same identity. `directoryOnly` asks
// for a folder.
std::optional<DirIdentity> IdentityOf(const std::string& path, bool directoryOnly) {
  const FileHandle file(::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file.Get(), &info) ||
      (directoryOnly && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)) {
    return std::nullopt;
  }
  return DirIdentity{info.dwVolumeSerialNumber,
                     (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<DirIdentity> IdentityOfDirectory(const std::string& path) {
  return IdentityOf(path, /*directoryOnly=*/true);
}

bool DirectoryExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  const auto ia = IdentityOf(a, /*directoryOnly=*/false);
  const auto ib = IdentityOf(b, /*directoryOnly=*/false);
  return ia && ib && *ia == *ib;
}

std::optional<uint64_t> DeviceOf(const std::string& path) {
  const auto identity = IdentityOfDirectory(path);
  if (!identity) return std::nullopt;
  return identity->Device;
}

std::optional<bool> FolderIgnoresCase(const std::string&, const std::string&) {
  return true;
}

std::string GetCurrentDir() {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return std::string();
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(length);  // too small: length is the size needed
  }
}

void SetCurrentDir(const std::string& path) {
  if (!::SetCurrentDirectoryA(path.c_str())) {
    const DWORD error = ::GetLastError();
    throw OndrillError("Cannot change directory to \"" + path + "\". " + SystemMessage(error));
  }
}

}  // namespace ondrill
