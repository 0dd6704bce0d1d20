#include "tags/taglib_tags.h"

#ifdef ONDRILL_HAVE_TAGLIB
#include <audioproperties.h>
#include <fileref.h>
#include <tag.h>
#include <tdebuglistener.h>
#include <tpropertymap.h>

#include <limits>

#include "audio/asf_header.h"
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

}  // namespace

bool HaveTagLib() noexcept {
  return true;
}

std::optional<TTagLibValues> ReadTagLibTags(const std::string& path, TListedAs listed) noexcept {
  try {
    SilenceTagLib();
    // TagLib opens the file itself, and would wait for ever on a FIFO or read a
    // device without end: only what opens as a regular file goes to it. Nor
    // does a WMA file whose header would keep it busy far beyond its size.
    {
      FileBytes bytes(path, listed);
      if (!bytes.IsOpen() || !AsfHeaderHoldsTogether(bytes)) return std::nullopt;
    }
    const TagLib::FileRef file(path.c_str(), /*readAudioProperties=*/true,
                               TagLib::AudioProperties::Accurate);
    if (file.isNull()) return std::nullopt;
    TTagLibValues values;
    if (const TagLib::Tag* tag = file.tag()) {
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

std::optional<TTagLibValues> ReadTagLibTags(const std::string&, TListedAs) noexcept {
  return std::nullopt;
}

#endif

}  // namespace ondrill
