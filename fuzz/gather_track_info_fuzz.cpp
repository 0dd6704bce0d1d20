// Any bytes as a whole audio file through the gathering of one playlist entry:
// the name holds both ".ogg" and ".mp3", so every reader sees the bytes. The
// gathering must end with a result: the ID3v2 reader's errors are taken in.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_file.h"
#include "playlist/gather_track_info.h"
#include "playlist/reader_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file("track.ogg.mp3");
  const std::string& path = file.Write(data, size);

  static ondrill::TReaderSet readers;  // reused from file to file, as the runs do
  std::string tagError;
  const ondrill::TrackInfo info =
      ondrill::GatherTrackInfo(path, path, readers, ondrill::kPerFolderPlaceholders, tagError);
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
