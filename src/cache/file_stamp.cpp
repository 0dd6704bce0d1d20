/*
 * Builds file stamps from stat: size, modification time in nanoseconds and inode. TStamper keeps
 * one open handle on the last folder used, so files of one folder are stamped relative to it; on
 * Windows every stamp is absent. The file also hashes playlist bytes and picks the track cache
 * path.
 */
#include <cstdlib>

#include "cache/track_cache.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ondrill {

#ifndef _WIN32
namespace {

std::optional<TFileStamp> StampOfStatus(const struct stat& st) {
  // Only regular files get a stamp; a folder or device gives none. A time of 1 second and 500
  // nanoseconds gives 1000000500.
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return TFileStamp{static_cast<int64_t>(st.st_size),
                    static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                    static_cast<uint64_t>(st.st_ino)};
}

}  // namespace
#endif

std::optional<TFileStamp> StampOf(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return std::nullopt;
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOfStatus(st);
#endif
}

TStamper::~TStamper() {
#ifndef _WIN32
  if (fd_ >= 0) ::close(fd_);
#endif
}

std::optional<TFileStamp> TStamper::Stamp(std::string_view path) {
#ifdef _WIN32
  (void)path;
  return std::nullopt;
#else
  const size_t slash = path.rfind('/');
  // A path with no slash, or one ending in a slash, has no name to split off and is stamped whole.
  // Otherwise the folder keeps its trailing slash, so folder_ + name_ rebuilds the full path.
  if (slash == std::string_view::npos || slash + 1 == path.size()) {
    return StampOf(std::string(path));
  }
  return Stamp(path.substr(0, slash + 1), path.substr(slash + 1));
#endif
}

std::optional<TFileStamp> TStamper::Stamp(std::string_view folder, std::string_view name) {
#ifdef _WIN32
  (void)folder;
  (void)name;
  return std::nullopt;
#else
  // Only a change of folder closes and reopens the handle, so stamping many files of one folder in
  // a row opens it once.
  if (folder != folder_) {
    if (fd_ >= 0) ::close(fd_);
    folder_ = folder;
    // A handle on the folder alone: nothing in it is read through it.
    fd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  name_.assign(name);
  struct stat st {};
  if (fd_ < 0) {
    // Not to be held (too many files open): by the whole path then.
    if (::stat((folder_ + name_).c_str(), &st) != 0) return std::nullopt;
  } else if (::fstatat(fd_, name_.c_str(), &st, 0) != 0) {
    return std::nullopt;
  }
  return StampOfStatus(st);
#endif
}

std::string PlaylistHash(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string text = std::to_string(bytes.size()) + ":";
  // Sixteen lowercase hex digits, highest first, follow the byte count and a colon.
  for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(hash >> shift) & 0xf];
  return text;
}

std::string DefaultTrackCachePath() {
#ifdef ONDRILL_HAVE_CACHE
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  std::string base;
  // Relative ones are to be ignored, as the base directory rules say.
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::string(home) + "/.cache";
  } else {
    return {};
  }
  return base + "/ondrill/tracks.sqlite";
#else
  return {};
#endif
}

}  // namespace ondrill
