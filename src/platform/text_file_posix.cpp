#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/replace_file.h"
#include "platform/text_file.h"

namespace ondrill {

std::string CannotCreateMessage(const std::string& path, uint32_t error) {
  return "Cannot create file \"" + path + "\". " + std::strerror(static_cast<int>(error));
}

void WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines) {
  if (const uint32_t error =
          ReplaceFileContents(path, JoinLinesCrlf(lines), /*flushToDisk=*/false)) {
    throw OndrillError(CannotCreateMessage(path, error));
  }
}

uint32_t WriteLinesUnlessNameRefused(const std::string& path,
                                     const std::vector<std::string>& lines) {
  bool renameFailed = false;
  const uint32_t error =
      ReplaceFileContents(path, JoinLinesCrlf(lines), /*flushToDisk=*/false, &renameFailed);
  if (error != 0 && !renameFailed) throw OndrillError(CannotCreateMessage(path, error));
  return error;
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
