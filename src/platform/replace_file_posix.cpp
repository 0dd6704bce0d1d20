#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/replace_file.h"

namespace ondrill {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// The file a link names, so the link itself stays a link.
std::string FollowLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// Reads the "Umask:" line of /proc/self/status; empty where there is none.
std::optional<mode_t> UmaskFromStatus() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  const size_t at = text.find("\nUmask:");
  if (at == std::string::npos) return std::nullopt;
  size_t i = text.find_first_not_of(" \t", at + 7);
  mode_t mask = 0;
  int digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '7' && digits < 4; ++i, ++digits) {
    mask = static_cast<mode_t>(mask * 8 + static_cast<mode_t>(text[i] - '0'));
  }
  if (digits == 0) return std::nullopt;
  return mask & 0777;
}

// Refusals that only mean the medium cannot hold the bits asked for.
bool ModeRefused(int error) {
  return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

int Fchmod(int fd, mode_t mode) {
  const auto call = gReplaceFileCallsForTests.Fchmod;
  return call != nullptr ? call(fd, mode) : ::fchmod(fd, mode);
}

int Rename(const char* from, const char* to) {
  const auto call = gReplaceFileCallsForTests.Rename;
  return call != nullptr ? call(from, to) : ::rename(from, to);
}

}  // namespace

TReplaceFileCalls gReplaceFileCallsForTests;

mode_t ProcessUmask() {
  // Asked once: umask() can only be read by setting it, and the pair of calls
  // would give files that other threads create meanwhile the wrong bits.
  static const mode_t mask = [] {
    if (const auto fromStatus = UmaskFromStatus()) return *fromStatus;
    const mode_t old = ::umask(022);
    ::umask(old);
    return old;
  }();
  return mask;
}

uint32_t ReplaceFileContents(const std::string& path, std::string_view bytes, bool flushToDisk,
                             bool* renameFailed) {
  if (renameFailed != nullptr) *renameFailed = false;
  const std::string target = FollowLink(path);
  const size_t slash = target.rfind('/');
  // A short name of its own: the target's name plus a suffix could pass the name limit.
  std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                     ".ondrill-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return static_cast<uint32_t>(errno);

  int error = 0;
  if (!WriteAll(fd, bytes)) error = errno;
  if (error == 0) {
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                            ? st.st_mode & 07777
                            : 0666 & ~ProcessUmask();
    struct stat made {};
    const bool already = ::fstat(fd, &made) == 0 && (made.st_mode & 07777) == mode;
    if (!already && Fchmod(fd, mode) != 0 && !ModeRefused(errno)) error = errno;
  }
  // Without a flush the rename still replaces the file whole: the common file
  // systems write a replaced file's data before the rename that replaces it.
  if (error == 0 && flushToDisk && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && Rename(temp.c_str(), target.c_str()) != 0) {
    error = errno;
    if (renameFailed != nullptr) *renameFailed = true;
  }
  if (error != 0) ::unlink(temp.c_str());
  return static_cast<uint32_t>(error);
}

}  // namespace ondrill
