#include "tags/taglib_tags.h"

#ifdef ONDRILL_HAVE_TAGLIB
#include <algorithm>
#include <array>
#include <limits>

#include <audioproperties.h>
#include <fileref.h>
#include <mpcfile.h>
#include <oggflacfile.h>
#include <opusfile.h>
#include <speexfile.h>
#include <tag.h>
#include <tdebuglistener.h>
#include <tpropertymap.h>
#include <wavfile.h>

#include "audio/asf_header.h"
#include "audio/byte_view.h"
#include "audio/id3v2_probe.h"
#include "platform/code_page.h"
#include "platform/file_bytes.h"
#endif

namespace ondrill {

#ifdef ONDRILL_HAVE_TAGLIB
namespace {

// TagLib reports damaged files on standard error, which the command-line
// program keeps for its own status lines.
class SilentListener : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

void SilenceTagLib() {
  static SilentListener listener;
  static const bool once = (TagLib::setDebugListener(&listener), true);
  (void)once;
}

// TagLib hands a negative number back as a large unsigned one: as for Ogg
// files, only a number above 0 is a track or a year.
unsigned PositiveOrZero(unsigned number) {
  return number <= static_cast<unsigned>(std::numeric_limits<int>::max()) ? number : 0;
}

std::string SystemText(const TagLib::String& text) {
  return Utf16ToSystem(Utf8ToUtf16(text.to8Bit(/*unicode=*/true)));
}

// The tag whose fields are read. TagLib gives a WAV file's ID3v2 tag alone,
// while the tags of most WAV files are in its RIFF INFO chunk: that is read
// where the ID3v2 tag is empty or missing.
const TagLib::Tag* TagOf(const TagLib::FileRef& file) {
  if (const auto* wav = dynamic_cast<const TagLib::RIFF::WAV::File*>(file.file())) {
    if (!wav->hasID3v2Tag() || wav->ID3v2Tag()->isEmpty()) return wav->InfoTag();
  }
  return file.tag();
}

// Musepack streams before version 7 begin with no marker, so TagLib takes any
// bytes for one (5000 zero bytes make a day of audio): only streams of
// version 7 ("MP+") and 8 ("MPCK"), behind an ID3v2 tag or not, are read.
bool HasMusepackMarker(const std::string& path) {
  FileBytes bytes(path);
  TID3v2 tag;
  tag.ReadFrom(bytes);
  std::array<uint8_t, 4> start{};
  if (bytes.ReadAt(tag.TagSize, start.data(), start.size()) != start.size()) return false;
  const ByteView view(start);
  return view.Matches(0, "MP+") || view.Matches(0, "MPCK");
}

// The file reference owns the file it is given.
TagLib::FileRef OpenTagLibFile(const std::string& path, TTagLibParser parser) {
  switch (parser) {
    case TTagLibParser::tpOggOpus:
      return TagLib::FileRef(new TagLib::Ogg::Opus::File(path.c_str(), /*readProperties=*/false));
    case TTagLibParser::tpOggFlac:
      return TagLib::FileRef(new TagLib::Ogg::FLAC::File(path.c_str(), /*readProperties=*/false));
    case TTagLibParser::tpOggSpeex:
      return TagLib::FileRef(new TagLib::Ogg::Speex::File(path.c_str(), /*readProperties=*/false));
    case TTagLibParser::tpByName:
      break;
  }
  TagLib::FileRef file(path.c_str(), /*readAudioProperties=*/true,
                       TagLib::AudioProperties::Accurate);
  if (dynamic_cast<const TagLib::MPC::File*>(file.file()) != nullptr && !HasMusepackMarker(path)) {
    return TagLib::FileRef();
  }
  return file;
}

}  // namespace

bool HaveTagLib() noexcept {
  return true;
}

std::optional<TTagLibValues> ReadTagLibTags(const std::string& path, TListedAs listed,
                                            TTagLibParser parser) noexcept {
  try {
    SilenceTagLib();
    // TagLib opens the file itself, and would wait for ever on a FIFO or read a
    // device without end: only what opens as a regular file goes to it. Nor
    // does a WMA file whose header would keep it busy far beyond its size.
    {
      FileBytes bytes(path, listed);
      if (!bytes.IsOpen() || !AsfHeaderHoldsTogether(bytes)) return std::nullopt;
    }
    const TagLib::FileRef file = OpenTagLibFile(path, parser);
    if (file.isNull()) return std::nullopt;
    TTagLibValues values;
    if (const TagLib::Tag* tag = TagOf(file)) {
      values.Artist = SystemText(tag->artist());
      values.Album = SystemText(tag->album());
      values.Title = SystemText(tag->title());
      values.Year = PositiveOrZero(tag->year());
      values.Track = PositiveOrZero(tag->track());
    }
    // Every format's own disc field goes by this one name in TagLib's map.
    const TagLib::PropertyMap properties = file.file()->properties();
    const auto disc = properties.find("DISCNUMBER");
    if (disc != properties.end() && !disc->second.isEmpty()) {
      values.Disc = SystemText(disc->second.front());
    }
    // ffmpeg writes the year of an APE tag (WavPack, Musepack) as "DATE",
    // which TagLib does not take for the year.
    const auto date = properties.find("DATE");
    if (values.Year == 0 && date != properties.end() && !date->second.isEmpty()) {
      values.Year = static_cast<unsigned>(std::max(0, date->second.front().toInt()));
    }
    if (const TagLib::AudioProperties* audio = file.audioProperties()) {
      const int ms = audio->lengthInMilliseconds();
      if (ms > 0) values.Duration = ms / 1000.0;
    }
    return values;
  } catch (...) {
    // Only memory can run out in there; the file then gives nothing.
    return std::nullopt;
  }
}

#else

bool HaveTagLib() noexcept {
  return false;
}

std::optional<TTagLibValues> ReadTagLibTags(const std::string&, TListedAs, TTagLibParser) noexcept {
  return std::nullopt;
}

#endif

}  // namespace ondrill
