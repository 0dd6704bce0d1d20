#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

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

}  // namespace

uint32_t ReplaceFileContents(const std::string& path, std::string_view bytes, bool flushToDisk) {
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
    mode_t mode = 0666;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      mode = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0) error = errno;
  }
  // Without a flush the rename still replaces the file whole: the common file
  // systems write a replaced file's data before the rename that replaces it.
  if (error == 0 && flushToDisk && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  return static_cast<uint32_t>(error);
}

}  // namespace ondrill
