// Any bytes as a whole file: the reader ends in a result or one of its own errors.
#include <cstddef>
#include <cstdint>

#include "platform/file_bytes.h"
#include "tags/id3_error.h"
#include "tags/id3v2.h"

namespace {

void ReadAllTexts(const ondrill::TOdID3Text& texts) {
  volatile size_t sink = 0;
  sink = sink + texts.Album().size() + texts.Title().size() + texts.TrackNum().size();
  sink = sink + texts.Year() + texts.BPM() + texts.SongLen();
  sink = sink + texts.LeadArtist().size() + texts.ContentType().size() + texts.Language().size();
  sink = sink + (texts.RecordingTime() != 0);
  for (int id = 0; id < ondrill::kFrameIDCount; ++id) {
    const auto kind = static_cast<ondrill::TOdID3FrameID>(id);
    sink = sink + texts.TextOf(kind).size() + texts.NumberOf(kind);
    sink = sink + (texts.TimestampOf(kind) != 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ondrill::FileBytes bytes = ondrill::FileBytes::FromMemory({data, size});
  ondrill::TOdID3v2 reader;
  try {
    reader.ActivateFrom(bytes);
  } catch (const ondrill::EOdID3Error&) {
  } catch (const ondrill::EOdStreamReadError&) {
  }
  ReadAllTexts(reader.Texts());
  // With no forced encoding the same bytes go through the wide-text paths.
  ondrill::TOdID3v2 wide;
  wide.SetForcedReadEncoding(static_cast<uint8_t>(size % 5));
  try {
    wide.ActivateFrom(bytes);
  } catch (const ondrill::EOdID3Error&) {
  } catch (const ondrill::EOdStreamReadError&) {
  }
  ReadAllTexts(wide.Texts());
  reader.SetActive(false);
  return 0;
}
