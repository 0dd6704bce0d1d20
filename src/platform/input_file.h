#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ondrill {

// What the caller knows of a name it opens: a search that listed it as a
// regular file of its folder, not a link, spares a status query before the
// open (on Linux).
enum class TListedAs { Unknown, RegularFile };

// A file opened for reading only, closed when the object goes. Never throws:
// a file that cannot be opened reports IsOpen() false, size 0, and every read
// delivers 0 bytes. On Linux only regular files open (links followed): a FIFO,
// socket, device or folder cannot be opened, so no read ever waits on one.
class InputFile {
 public:
  // No file: IsOpen() false.
  InputFile() noexcept = default;
  explicit InputFile(const std::string& path, TListedAs listed = TListedAs::Unknown) noexcept;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;

  bool IsOpen() const noexcept;
  // Size in bytes, 64-bit so that files of 2 GiB and more measure right.
  int64_t Size() const noexcept { return size_; }
  // When it was last written (ns since the epoch) and its file number, as
  // opened; 0 where the system does not tell them here (Windows).
  int64_t MtimeNs() const noexcept { return mtimeNs_; }
  uint64_t Inode() const noexcept { return inode_; }
  // Reads up to `count` bytes at `position`; returns how many arrived.
  size_t ReadAt(int64_t position, void* buffer, size_t count) noexcept;

 private:
  void Close() noexcept;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  int64_t size_ = 0;
  int64_t mtimeNs_ = 0;
  uint64_t inode_ = 0;
};

}  // namespace ondrill
