// Any bytes as a whole audio file through the gathering of one playlist entry,
// once under each extension that picks readers, so every reader sees the
// bytes. The gathering must end with a result: the ID3v2 reader's errors are
// taken in.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_file.h"
#include "track/gather_track_info.h"
#include "track/reader_set.h"

namespace {

void CheckDuration(const ondrill::TrackInfo& info) {
  if (info.DurationText.empty()) std::abort();
  for (char c : info.DurationText) {
    if (c < '0' || c > '9') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile mp3("track.mp3");
  static ondrill::TReaderSet readers;  // reused from file to file, as the runs do
  std::string tagError;

  const std::string& mp3Path = mp3.Write(data, size);
  const ondrill::TrackInfo info =
      ondrill::GatherTrackInfo(mp3Path, readers, ondrill::kPerFolderPlaceholders, tagError);
  // Every MP3 value falls back to a text.
  if (info.Album.empty() || info.Song.empty() || info.Year.empty() || info.Artist.empty() ||
      info.Track.size() < 2) {
    std::abort();
  }
  CheckDuration(info);

  static std::array<FuzzFile, 6> others{FuzzFile("track.ogg"), FuzzFile("track.flac"),
                                        FuzzFile("track.ape"), FuzzFile("track.wma"),
                                        FuzzFile("track.m4a"), FuzzFile("track.aac")};
  for (FuzzFile& file : others) {
    const std::string& path = file.Write(data, size);
    CheckDuration(
        ondrill::GatherTrackInfo(path, readers, ondrill::kPerFolderPlaceholders, tagError));
  }
  return 0;
}
