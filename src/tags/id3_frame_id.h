#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ondrill {

// The frame kinds of ID3v2, 0 to 96; the first three are not kinds.
enum TOdID3FrameID : uint8_t {
  fiErrorFrame,
  fiPaddingFrame,
  fiUnknownFrame,
  fiAudioCrypto,
  fiPicture,
  fiAudioSeekPoint,
  fiComment,
  fiCommercial,
  fiCryptoReg,
  fiEqualization2,
  fiEqualization,
  fiEventTiming,
  fiGeneralObject,
  fiGroupingReg,
  fiInvolvedPeople,
  fiLinkedInfo,
  fiCDID,
  fiMPEGLookup,
  fiOwnership,
  fiPrivate,
  fiPlayCounter,
  fiPopularimeter,
  fiPositionsync,
  fiBufferSize,
  fiVolumeAdj2,
  fiVolumeAdj,
  fiReverb,
  fiSeekFrame,
  fiSignature,
  fiSyncedLyrics,
  fiSyncedTempo,
  fiAlbum,
  fiBPM,
  fiComposer,
  fiContentType,
  fiCopyright,
  fiDate,
  fiEncodingTime,
  fiPlaylistDelay,
  fiOrigReleaseTime,
  fiRecordingTime,
  fiReleaseTime,
  fiTaggingTime,
  fiInvolvedPeople2,
  fiEncodedBy,
  fiLyricist,
  fiFileType,
  fiTime,
  fiContentGroup,
  fiTitle,
  fiSubTitle,
  fiInitialKey,
  fiLanguage,
  fiSongLen,
  fiMusicianCreditList,
  fiMediaType,
  fiMood,
  fiOrigAlbum,
  fiOrigFileName,
  fiOrigLyricist,
  fiOrigArtist,
  fiOrigYear,
  fiFileOwner,
  fiLeadArtist,
  fiBand,
  fiConductor,
  fiMixArtist,
  fiPartInSet,
  fiProducedNotice,
  fiPublisher,
  fiTrackNum,
  fiRecordingDates,
  fiNetRadioStation,
  fiNetRadioOwner,
  fiSize,
  fiAlbumSortOrder,
  fiPerformerSortOrder,
  fiTitleSortOrder,
  fiISRC,
  fiEncoderSettings,
  fiSetSubTitle,
  fiUserText,
  fiYear,
  fiUniqueFileID,
  fiTermsOfUse,
  fiUnsyncedLyrics,
  fiWWWCommercialInfo,
  fiWWWCopyright,
  fiWWWAudioFile,
  fiWWWArtist,
  fiWWWAudioSource,
  fiWWWRadioPage,
  fiWWWPayment,
  fiWWWPublisher,
  fiWWWUser,
  fiMetaCrypto,
  fiMetaCompression,
};

inline constexpr int kFrameIDCount = 97;

// The frame classes that represent the kinds.
enum class TOdID3FrameClass : uint8_t {
  BinaryFrame,
  SkipFrame,
  TextFrame,
  NumberFrame,
  SimpleListFrame,
  TimestampFrame,
  ContentFrame,
  UserFrame,
  URLFrame,
  URLUserFrame,
  DoubleListFrame,
  PictureFrame,
  GeneralObjFrame,
  PopularimeterFrame,
  PlayCounterFrame,
  AudioEncryptionFrame,
  TermsOfUseFrame,
  OwnershipFrame,
};

// "TOdID3TextFrame" and so on.
std::string_view FrameClassName(TOdID3FrameClass frameClass);

// The 2.2 identifier for width 3, the 2.3/2.4 identifier for width 4; empty
// when the kind has none in that generation. Other widths raise EOdID3Error
// "Frame ID size can only be 3 or 4".
std::string FrameIDToString(TOdID3FrameID id, int width);

// The kind of an identifier; the map is chosen by the text's length alone.
TOdID3FrameID FrameIDFromString(std::string_view text);

// TOdID3FrameClass::SkipFrame where no class of its own is registered.
TOdID3FrameClass FrameClassOf(TOdID3FrameID id);

}  // namespace ondrill
