// Any bytes as a whole audio file through the gathering of one playlist entry:
// the name holds both ".ogg" and ".mp3", so every reader sees the bytes. The
// gathering must end with a result: the ID3v2 reader's errors are taken in.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "playlist/gather_track_info.h"
#include "playlist/reader_set.h"

namespace {

const std::string& TrackPath() {
  static const std::string path = [] {
    // In memory where there is a memory file system: each run rewrites the file.
    std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/ondrill-gather-fuzz-XXXXXX"
                                                      : "/tmp/ondrill-gather-fuzz-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) std::abort();
    return dir + "/track.ogg.mp3";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(TrackPath().c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  static ondrill::TReaderSet readers;  // reused from file to file, as the runs do
  std::string tagError;
  const ondrill::TrackInfo info = ondrill::GatherTrackInfo(
      TrackPath(), TrackPath(), readers, ondrill::kPerFolderPlaceholders, tagError);
  // Every MP3 value falls back to a text; the duration is a whole number.
  if (info.Album.empty() || info.Song.empty() || info.Year.empty() || info.Artist.empty() ||
      info.Track.size() < 2 || info.DurationText.empty()) {
    std::abort();
  }
  for (char c : info.DurationText) {
    if (c < '0' || c > '9') std::abort();
  }
  return 0;
}
