#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/text_file.h"

namespace ondrill {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

void WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines) {
  const std::string bytes = JoinLinesCrlf(lines);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    throw OndrillError("Cannot create file \"" + path + "\". " + std::strerror(err));
  }
  const bool ok = WriteAll(fd, bytes);
  const int writeErr = errno;
  const bool closed = ::close(fd) == 0;
  if (!ok || !closed) {
    throw OndrillError("Cannot create file \"" + path + "\". " +
                       std::strerror(ok ? errno : writeErr));
  }
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    contents.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return ok;
}

}  // namespace ondrill
