#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/profile_file.h"
#include "platform/replace_file.h"

namespace ondrill {

// Whole-file rewrite through a temporary file and a rename: a crash leaves
// either the old file or the new one, never half a file.
int ProfileFile::Store(const std::vector<Line>& lines) const {
  struct stat st {};
  const bool exists = ::stat(path_.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // A file without write bits is read-only, also for a privileged user.
    if ((st.st_mode & 0222) == 0) return EACCES;
    if (::access(path_.c_str(), W_OK) != 0) return errno;
  }
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line.Text;
    bytes += line.Ending;
  }
  return static_cast<int>(ReplaceFileContents(path_, bytes, /*flushToDisk=*/true));
}

}  // namespace ondrill
