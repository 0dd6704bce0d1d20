#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/input_file.h"

namespace ondrill {

namespace {

int OpenForReading(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

// Only regular files hold bytes to read: a FIFO or socket could block or
// never end, a device may act on being opened (a tape rewinds on close), and a
// folder has no contents. Links are followed.
InputFile::InputFile(const std::string& path, TListedAs listed) noexcept {
  struct stat st {};
  int fd = -1;
  // Listed as a regular file, not a link: opened at once, but not through a
  // link put in its place since (that one is looked at first, as any other
  // name). Only a device node put there since could open, and only a
  // privileged user makes one.
  if (listed == TListedAs::RegularFile) {
    fd = OpenForReading(path, O_NOFOLLOW);
    if (fd < 0 && errno != ELOOP) return;
  }
  if (fd < 0) {
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // The name may point elsewhere by now: O_NONBLOCK keeps a FIFO put there
    // from waiting for a writer, and fstat checks what was opened. For a
    // regular file the flag changes nothing.
    fd = OpenForReading(path, 0);
    if (fd < 0) return;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = static_cast<int64_t>(st.st_size);
  mtimeNs_ = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  inode_ = static_cast<uint64_t>(st.st_ino);
}

InputFile::~InputFile() {
  Close();
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(std::exchange(other.size_, 0)),
      mtimeNs_(std::exchange(other.mtimeNs_, 0)),
      inode_(std::exchange(other.inode_, 0)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
    mtimeNs_ = std::exchange(other.mtimeNs_, 0);
    inode_ = std::exchange(other.inode_, 0);
  }
  return *this;
}

bool InputFile::IsOpen() const noexcept {
  return fd_ >= 0;
}

void InputFile::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = mtimeNs_ = 0;
  inode_ = 0;
}

size_t InputFile::ReadAt(int64_t position, void* buffer, size_t count) noexcept {
  if (fd_ < 0 || position < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  while (done < count) {
    const ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

}  // namespace ondrill
