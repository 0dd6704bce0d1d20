// Any bytes as a whole file: the ID3v1 reader never raises and stays in bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tags/id3v1.h"

namespace {

const std::string& TempPath() {
  static const std::string path = [] {
    std::string pattern = "/tmp/ondrill_id3v1_fuzz_XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    return pattern;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(TempPath().c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  ondrill::TOdID3v1 reader;
  reader.SetFileName(TempPath());
  reader.SetActive(true);
  volatile size_t sink = reader.SongName().size() + reader.Artist().size() + reader.Album().size() +
                         reader.Year().size() + reader.Comment().size() +
                         reader.GenreAsString().size() + reader.AlbumTrack();
  (void)sink;
  if (reader.Year().size() > 4 || reader.SongName().size() > 30) std::abort();
  reader.SetActive(false);
  if (!reader.SongName().empty() || reader.Genre() != 255) std::abort();
  return 0;
}
