// Any bytes as a whole file: the ID3v1 reader never raises, stays in bounds
// and gives UTF-8 fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/code_page.h"
#include "platform/file_bytes.h"
#include "tags/id3v1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ondrill::FileBytes bytes = ondrill::FileBytes::FromMemory({data, size});
  ondrill::TOdID3v1 reader;
  reader.ActivateFrom(bytes);
  volatile size_t sink = reader.SongName().size() + reader.Artist().size() + reader.Album().size() +
                         reader.Year().size() + reader.Comment().size() +
                         reader.GenreAsString().size() + reader.AlbumTrack();
  (void)sink;
  // Fields are UTF-8; a byte read as Windows-1252 takes at most 3 bytes there.
  for (const std::string* field :
       {&reader.SongName(), &reader.Artist(), &reader.Album(), &reader.Year(), &reader.Comment()}) {
    if (!ondrill::IsValidUtf8(*field)) std::abort();
  }
  if (reader.Year().size() > 3 * 4 || reader.SongName().size() > 3 * 30) std::abort();
  reader.SetActive(false);
  if (!reader.SongName().empty() || reader.Genre() != 255) std::abort();
  return 0;
}
