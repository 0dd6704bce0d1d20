/*
 * Fills a TrackInfo for one file according to the reader kind its path selects. Ogg files go
 * through the Vorbis reader, with TagLib for the Opus, FLAC and Speex codecs. The TagLib kinds use
 * TagLib, with an ADTS frame count for AAC play time. MPEG files use the frame analyser plus the
 * ID3v1 and ID3v2 readers, and only MPEG fills empty fields with placeholders. A guard leaves the
 * tag readers inactive on every exit, and the size, mtime and inode of the opened file are
 * recorded for the MPEG and Ogg kinds when the caller passes a target.
 */
#include "track/gather_track_info.h"

#include <optional>
#include <string_view>

#include "app/format_table.h"
#include "audio/adts_frames.h"
#include "audio/ogg_stream.h"
#include "platform/error.h"
#include "platform/file_bytes.h"
#include "tags/taglib_tags.h"
#include "track/duration_text.h"
#include "track/reader_set.h"

namespace ondrill {
namespace {

// Leaves both tag readers inactive whichever way the gathering ends.
class Deactivate {
 public:
  // Built before any reader is activated, so every return path and every exception deactivates
  // both readers.
  explicit Deactivate(TReaderSet& r) : r_(r) {}
  ~Deactivate() {
    r_.Id3v1.SetActive(false);
    // A destructor must not let an exception escape, since that would terminate the program.
    try {
      r_.Id3v2.SetActive(false);
    } catch (...) {
      // Deactivating only discards what was read.
    }
  }
  Deactivate(const Deactivate&) = delete;
  Deactivate& operator=(const Deactivate&) = delete;

 private:
  TReaderSet& r_;
};

// TagLib's class for the codecs of an Ogg file that the Vorbis reader leaves.
std::optional<TTagLibParser> TagLibParserFor(TOggCodec codec) {
  // Vorbis and no codec give nullopt, so the caller falls back to the Vorbis reader's own fields.
  switch (codec) {
    case TOggCodec::ocOpus:
      return TTagLibParser::tpOggOpus;
    case TOggCodec::ocFlac:
      return TTagLibParser::tpOggFlac;
    case TOggCodec::ocSpeex:
      return TTagLibParser::tpOggSpeex;
    case TOggCodec::ocNone:
    case TOggCodec::ocVorbis:
      break;
  }
  return std::nullopt;
}

// The field rules of every format read through TagLib; the play time is the caller's.
void TakeTagLibTags(const TTagLibValues& values, TrackInfo& info) {
  // Texts are copied even when empty; Year and Track stay unset unless TagLib gave a positive
  // number.
  info.Song = values.Title;
  info.Artist = values.Artist;
  info.Album = values.Album;
  if (values.Year > 0) info.Year = std::to_string(values.Year);
  if (values.Track > 0) info.Track = std::to_string(values.Track);
  info.Disc = values.Disc;
}

}  // namespace

// This matches the branches below that call stamp: MPEG and Ogg only.
bool StampedAsOpened(const std::string& openPath) {
  const TReaderKind kind = ReaderFor(openPath);
  return kind == TReaderKind::rkMpeg || kind == TReaderKind::rkOgg;
}

TrackInfo GatherTrackInfo(const std::string& openPath, TReaderSet& readers,
                          const TPlaceholders& placeholders, std::string& tagError,
                          TListedAs listed, std::optional<TFileStamp>* opened) {
  // Does nothing when the caller gave no target or the file did not open.
  const auto stamp = [opened](const FileBytes& bytes) {
    if (opened == nullptr || !bytes.IsOpen()) return;
    *opened = TFileStamp{bytes.Size(), bytes.MtimeNs(), bytes.Inode()};
  };
  // Cleared first, so an error from a previous file never carries over.
  tagError.clear();
  TrackInfo info;
  Deactivate deactivate(readers);
  const TReaderKind kind = ReaderFor(openPath);

  if (kind == TReaderKind::rkOgg) {
    TOggVorbis& ogg = readers.Ogg;
    FileBytes bytes(openPath, listed);
    stamp(bytes);
    ogg.ReadFrom(bytes);
    // When the Vorbis reader fails, the stream's codec decides whether TagLib takes over.
    // Otherwise the Vorbis reader's fields are used as they stand.
    if (!ogg.Valid) {
      const TOggStream stream = ReadOggStream(bytes);
      if (const auto parser = TagLibParserFor(stream.Codec)) {
        if (const auto values = ReadTagLibTags(openPath, listed, *parser)) {
          TakeTagLibTags(*values, info);
        }
        // The play time comes from the Ogg pages, because the TagLib Ogg classes read none.
        info.DurationText = DurationText(stream.Duration());
        return info;
      }
    }
    info.DurationText = DurationText(ogg.Duration());
    info.Song = ogg.Title;
    info.Artist = ogg.Artist;
    info.Year = ogg.Date;
    info.Album = ogg.Album;
    if (ogg.Track > 0) info.Track = std::to_string(ogg.Track);
    info.Disc = ogg.Disc;
  }

  if (kind == TReaderKind::rkTagLib || kind == TReaderKind::rkAac) {
    double duration = 0;
    if (const auto values = ReadTagLibTags(openPath, listed)) {
      TakeTagLibTags(*values, info);
      duration = values->Duration;
    }
    // AAC falls back to counting ADTS frames when TagLib gave no result or no positive time.
    if (kind == TReaderKind::rkAac && duration <= 0) {
      FileBytes bytes(openPath, listed);
      duration = adts::AdtsDuration(bytes);
    }
    info.DurationText = DurationText(duration);
  }

  if (kind == TReaderKind::rkMpeg) {
    // One open for the analyser and both tag readers.
    FileBytes bytes(openPath, listed);
    stamp(bytes);
    readers.Mpeg.ReadFrom(bytes);
    TOdID3v1& v1 = readers.Id3v1;
    TOdID3v2& v2 = readers.Id3v2;
    // The guard left both readers inactive after the previous file, so SetFileName only stores the
    // name and ActivateFrom reads from the bytes already open.
    v1.SetFileName(openPath);
    v2.SetFileName(openPath);
    v1.ActivateFrom(bytes);
    std::string album, trackNum, title, year;
    std::vector<std::string> leadArtist;
    try {
      // Activation and the lookups, including LeadArtist, which may add a frame or throw, all stay
      // inside the try.
      v2.ActivateFrom(bytes);
      const TOdID3Text& texts = v2.Texts();
      album = texts.Album();
      trackNum = texts.TrackNum();
      info.Disc = texts.PartInSet();
      title = texts.Title();
      if (const uint32_t y = texts.Year(); y != 0) year = std::to_string(y);
      leadArtist = texts.LeadArtist();
    } catch (const OndrillError& e) {
      // One damaged tag must not sink the whole run: go on without it.
      tagError = e.what();
      // Values read before the failure are discarded, so a damaged ID3v2 tag contributes nothing
      // and ID3v1 fills in.
      album.clear(), trackNum.clear(), title.clear(), year.clear(), leadArtist.clear();
      info.Disc.clear();
    }

    info.Album = !album.empty() ? album : v1.Album();
    if (info.Album.empty()) info.Album = placeholders.Album;

    // A missing number gives "00" and a single digit such as "7" becomes "07"; longer texts such
    // as "12/15" are kept unchanged.
    info.Track = trackNum.empty() ? "00" : trackNum;
    if (info.Track.size() == 1) info.Track = "0" + info.Track;

    info.Song = !title.empty() ? title : v1.SongName();
    if (info.Song.empty()) info.Song = placeholders.Song;

    info.Year = !year.empty() ? year : v1.Year();
    if (info.Year.empty()) info.Year = "(no year)";

    // Only the first lead artist is used.
    info.Artist = !leadArtist.empty() ? leadArtist.front() : v1.Artist();
    if (info.Artist.empty()) info.Artist = "(no artist)";

    info.DurationText = DurationText(readers.Mpeg.Duration());
  }
  return info;
}

// Only MPEG tracks get placeholders, and only for album and song; other kinds are returned
// unchanged.
TrackInfo WithPlaceholders(TrackInfo info, const std::string& openPath,
                           const TPlaceholders& placeholders) {
  if (ReaderFor(openPath) == TReaderKind::rkMpeg) {
    if (info.Album.empty()) info.Album = placeholders.Album;
    if (info.Song.empty()) info.Song = placeholders.Song;
  }
  return info;
}

}  // namespace ondrill
