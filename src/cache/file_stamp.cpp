#include <cstdlib>

#include "cache/track_cache.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ondrill {

std::optional<TFileStamp> StampOf(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return std::nullopt;
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return TFileStamp{static_cast<int64_t>(st.st_size),
                    static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                    static_cast<uint64_t>(st.st_ino)};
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
