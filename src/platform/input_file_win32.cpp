/*
 * Windows side of InputFile: CreateFileA opens an existing name for reading while other handles
 * may still read or write it, and the listing hint is ignored. Size comes from GetFileSizeEx for
 * disk files only; MtimeNs and Inode are never set, so they stay 0. ReadAt gives each read its own
 * offset.
 */
#include <windows.h>

#include <utility>

#include "platform/input_file.h"

namespace ondrill {

InputFile::InputFile(const std::string& path, TListedAs /*listed*/) noexcept {
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
  HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size;
  // A handle of another type, such as a pipe or a console, stays open but reports size 0.
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size)) {
    size.QuadPart = 0;
  }
  handle_ = handle;
  size_ = size.QuadPart;
}

InputFile::~InputFile() {
  Close();
}

InputFile::InputFile(InputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), size_(std::exchange(other.size_, 0)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

bool InputFile::IsOpen() const noexcept {
  return handle_ != nullptr;
}

void InputFile::Close() noexcept {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  handle_ = nullptr;
  size_ = 0;
}

size_t InputFile::ReadAt(int64_t position, void* buffer, size_t count) noexcept {
  if (handle_ == nullptr || position < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  while (done < count) {
    // The position travels in the OVERLAPPED block; the handle itself is synchronous.
    const uint64_t at = static_cast<uint64_t>(position) + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(count - done);
    // A failed read, or 0 bytes at the end of the file, ends the loop; the bytes read before it
    // still count.
    if (!::ReadFile(handle_, out + done, want, &got, &where) || got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace ondrill
