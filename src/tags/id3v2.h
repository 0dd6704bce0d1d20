/*
 * Declares the ID3v2 reader used for track gathering, together with its view of the text frames.
 * TOdID3v2 is a TOdID3Controller whose TOdID3Text member keeps a pointer back to it, so Texts()
 * answers from whatever frames the controller holds at the moment of the call. Each property maps
 * one frame ID onto one of four lookups by value kind: text, number, list or timestamp. Because
 * ListOf may add frames or throw, the list properties are the only ones that can change the tag or
 * raise an error.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tags/id3_controller.h"

namespace ondrill {

class TOdID3v2;

// The text frame kinds of a tag as 8-bit texts, numbers, lists and day
// counts. Each property looks at the first frame of its kind while the
// component is active and gives the empty value otherwise.
class TOdID3Text {
 public:
  // owner_ is not owned; the owner must outlive this view, which holds for the member inside
  // TOdID3v2.
  explicit TOdID3Text(TOdID3v2& owner) : owner_(&owner) {}

  std::string Album() const { return TextOf(fiAlbum); }
  std::string AlbumSortOrder() const { return TextOf(fiAlbumSortOrder); }
  std::string Band() const { return TextOf(fiBand); }
  // A number lookup: 0 when the frame is absent or its text did not parse.
  uint32_t BPM() const { return NumberOf(fiBPM); }
  // Like each list property, this can add an empty frame to an active tag that lacks one, or throw
  // when the ID is no list kind.
  std::vector<std::string> Composer() const { return ListOf(fiComposer); }
  std::string Conductor() const { return TextOf(fiConductor); }
  // Content-type frames are read as several separate texts rather than one text split at "/".
  std::vector<std::string> ContentType() const { return ListOf(fiContentType); }
  std::string ContentGroup() const { return TextOf(fiContentGroup); }
  std::string Copyright() const { return TextOf(fiCopyright); }
  std::string Date() const { return TextOf(fiDate); }
  std::string EncodedBy() const { return TextOf(fiEncodedBy); }
  std::string EncoderSettings() const { return TextOf(fiEncoderSettings); }
  // A day count from 1899-12-30; 0 when absent or when the text was no valid date and time.
  double EncodingTime() const { return TimestampOf(fiEncodingTime); }
  std::string FileOwner() const { return TextOf(fiFileOwner); }
  std::string FileType() const { return TextOf(fiFileType); }
  std::string InitialKey() const { return TextOf(fiInitialKey); }
  std::string ISRC() const { return TextOf(fiISRC); }
  // Split into three-letter pieces rather than at "/".
  std::vector<std::string> Language() const { return ListOf(fiLanguage); }
  // Creates an empty lead-artist frame when an active tag has none.
  std::vector<std::string> LeadArtist() const { return ListOf(fiLeadArtist); }
  std::vector<std::string> Lyricist() const { return ListOf(fiLyricist); }
  std::string MediaType() const { return TextOf(fiMediaType); }
  std::string MixArtist() const { return TextOf(fiMixArtist); }
  std::string Mood() const { return TextOf(fiMood); }
  std::string NetRadioOwner() const { return TextOf(fiNetRadioOwner); }
  std::string NetRadioStation() const { return TextOf(fiNetRadioStation); }
  std::string OrigAlbum() const { return TextOf(fiOrigAlbum); }
  std::vector<std::string> OrigArtist() const { return ListOf(fiOrigArtist); }
  std::string OrigFileName() const { return TextOf(fiOrigFileName); }
  std::vector<std::string> OrigLyricist() const { return ListOf(fiOrigLyricist); }
  double OrigReleaseTime() const { return TimestampOf(fiOrigReleaseTime); }
  uint32_t OrigYear() const { return NumberOf(fiOrigYear); }
  std::string PartInSet() const { return TextOf(fiPartInSet); }
  std::string PerformerSortOrder() const { return TextOf(fiPerformerSortOrder); }
  uint32_t PlaylistDelay() const { return NumberOf(fiPlaylistDelay); }
  std::string ProducedNotice() const { return TextOf(fiProducedNotice); }
  std::string Publisher() const { return TextOf(fiPublisher); }
  std::string RecordingDates() const { return TextOf(fiRecordingDates); }
  double RecordingTime() const { return TimestampOf(fiRecordingTime); }
  double ReleaseTime() const { return TimestampOf(fiReleaseTime); }
  std::string SetSubTitle() const { return TextOf(fiSetSubTitle); }
  // Read as a number, not as text.
  uint32_t Size() const { return NumberOf(fiSize); }
  uint32_t SongLen() const { return NumberOf(fiSongLen); }
  std::string SubTitle() const { return TextOf(fiSubTitle); }
  double TaggingTime() const { return TimestampOf(fiTaggingTime); }
  std::string Time() const { return TextOf(fiTime); }
  std::string Title() const { return TextOf(fiTitle); }
  std::string TitleSortOrder() const { return TextOf(fiTitleSortOrder); }
  std::string TrackNum() const { return TextOf(fiTrackNum); }
  // A number lookup: a frame whose text does not parse also gives 0.
  uint32_t Year() const { return NumberOf(fiYear); }

  // Public, so any frame ID can be looked up; the result is empty unless the first frame of that
  // ID has the matching class.
  std::string TextOf(TOdID3FrameID id) const;
  uint32_t NumberOf(TOdID3FrameID id) const;
  std::vector<std::string> ListOf(TOdID3FrameID id) const;
  double TimestampOf(TOdID3FrameID id) const;

 private:
  // A pointer rather than a reference, which keeps the class assignable.
  TOdID3v2* owner_;
};

// The ID3v2 reader the playlist flows use: text is delivered as 8-bit text
// in the system code page.
class TOdID3v2 : public TOdID3Controller {
 public:
  TOdID3v2();

  // The view can only read, but its list lookups can still add frames to the controller.
  const TOdID3Text& Texts() const { return texts_; }
  // The counter of the first play-counter frame, 0 without one.
  uint32_t PlayCounter() const;

 private:
  TOdID3Text texts_;
};

}  // namespace ondrill
