/*
 * Maps each frame kind to its 3-character (2.2) and 4-character (2.3/2.4) identifiers and to the
 * class that reads it, through one table indexed by TOdID3FrameID. Lookups from a kind index the
 * table directly. Lookups from text pack the characters into a uint32 and binary-search a sorted
 * map for that width, which is built on first use and checked for duplicates. Text of zero bytes
 * only becomes padding, other characters outside 0-9 and A-Z become an error, and well-formed
 * identifiers not in the table become unknown.
 */
#include "tags/id3_frame_id.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tags/id3_error.h"

namespace ondrill {
namespace {

using C = TOdID3FrameClass;

// One row of the table: a kind's identifiers for each width and the class that reads it.
struct FrameIDEntry {
  std::string_view Id22;  // empty: no 2.2 identifier
  std::string_view Id34;  // empty: no 2.3/2.4 identifier
  TOdID3FrameClass Class;
};

// One entry per TOdID3FrameID, in value order.
constexpr std::array<FrameIDEntry, kFrameIDCount> kFrameIDs = {{
    {"", "", C::SkipFrame},                    // fiErrorFrame
    {"", "", C::SkipFrame},                    // fiPaddingFrame
    {"", "", C::SkipFrame},                    // fiUnknownFrame
    {"CRA", "AENC", C::AudioEncryptionFrame},  // fiAudioCrypto
    {"PIC", "APIC", C::PictureFrame},          // fiPicture
    {"", "ASPI", C::SkipFrame},                // fiAudioSeekPoint
    {"COM", "COMM", C::ContentFrame},          // fiComment
    {"", "COMR", C::SkipFrame},                // fiCommercial
    {"", "ENCR", C::SkipFrame},                // fiCryptoReg
    {"", "EQU2", C::SkipFrame},                // fiEqualization2
    {"EQU", "EQUA", C::SkipFrame},             // fiEqualization
    {"ETC", "ETCO", C::SkipFrame},             // fiEventTiming
    {"GEO", "GEOB", C::GeneralObjFrame},       // fiGeneralObject
    {"", "GRID", C::SkipFrame},                // fiGroupingReg
    {"IPL", "IPLS", C::DoubleListFrame},       // fiInvolvedPeople
    {"LNK", "LINK", C::SkipFrame},             // fiLinkedInfo
    {"MCI", "MCDI", C::BinaryFrame},           // fiCDID
    {"MLL", "MLLT", C::SkipFrame},             // fiMPEGLookup
    {"", "OWNE", C::OwnershipFrame},           // fiOwnership
    {"", "PRIV", C::SkipFrame},                // fiPrivate
    {"CNT", "PCNT", C::PlayCounterFrame},      // fiPlayCounter
    {"POP", "POPM", C::PopularimeterFrame},    // fiPopularimeter
    {"", "POSS", C::SkipFrame},                // fiPositionsync
    {"BUF", "RBUF", C::SkipFrame},             // fiBufferSize
    {"", "RVA2", C::SkipFrame},                // fiVolumeAdj2
    {"RVA", "RVAD", C::SkipFrame},             // fiVolumeAdj
    {"REV", "RVRB", C::SkipFrame},             // fiReverb
    {"", "SEEK", C::SkipFrame},                // fiSeekFrame
    {"", "SIGN", C::SkipFrame},                // fiSignature
    {"SLT", "SYLT", C::SkipFrame},             // fiSyncedLyrics
    {"STC", "SYTC", C::SkipFrame},             // fiSyncedTempo
    {"TAL", "TALB", C::TextFrame},             // fiAlbum
    {"TBP", "TBPM", C::NumberFrame},           // fiBPM
    {"TCM", "TCOM", C::SimpleListFrame},       // fiComposer
    {"TCO", "TCON", C::SimpleListFrame},       // fiContentType
    {"TCR", "TCOP", C::TextFrame},             // fiCopyright
    {"TDA", "TDAT", C::TextFrame},             // fiDate
    {"", "TDEN", C::TimestampFrame},           // fiEncodingTime
    {"TDY", "TDLY", C::NumberFrame},           // fiPlaylistDelay
    {"", "TDOR", C::TimestampFrame},           // fiOrigReleaseTime
    {"", "TDRC", C::TimestampFrame},           // fiRecordingTime
    {"", "TDRL", C::TimestampFrame},           // fiReleaseTime
    {"", "TDTG", C::TimestampFrame},           // fiTaggingTime
    {"", "TIPL", C::DoubleListFrame},          // fiInvolvedPeople2
    {"TEN", "TENC", C::TextFrame},             // fiEncodedBy
    {"TXT", "TEXT", C::SimpleListFrame},       // fiLyricist
    {"TFT", "TFLT", C::TextFrame},             // fiFileType
    {"TIM", "TIME", C::TextFrame},             // fiTime
    {"TT1", "TIT1", C::TextFrame},             // fiContentGroup
    {"TT2", "TIT2", C::TextFrame},             // fiTitle
    {"TT3", "TIT3", C::TextFrame},             // fiSubTitle
    {"TKE", "TKEY", C::TextFrame},             // fiInitialKey
    {"TLA", "TLAN", C::SimpleListFrame},       // fiLanguage
    {"TLE", "TLEN", C::NumberFrame},           // fiSongLen
    {"", "TMCL", C::DoubleListFrame},          // fiMusicianCreditList
    {"TMT", "TMED", C::TextFrame},             // fiMediaType
    {"", "TMOO", C::TextFrame},                // fiMood
    {"TOT", "TOAL", C::TextFrame},             // fiOrigAlbum
    {"TOF", "TOFN", C::TextFrame},             // fiOrigFileName
    {"TOL", "TOLY", C::SimpleListFrame},       // fiOrigLyricist
    {"TOA", "TOPE", C::SimpleListFrame},       // fiOrigArtist
    {"TOR", "TORY", C::NumberFrame},           // fiOrigYear
    {"", "TOWN", C::TextFrame},                // fiFileOwner
    {"TP1", "TPE1", C::SimpleListFrame},       // fiLeadArtist
    {"TP2", "TPE2", C::TextFrame},             // fiBand
    {"TP3", "TPE3", C::TextFrame},             // fiConductor
    {"TP4", "TPE4", C::TextFrame},             // fiMixArtist
    {"TPA", "TPOS", C::TextFrame},             // fiPartInSet
    {"", "TPRO", C::TextFrame},                // fiProducedNotice
    {"TPB", "TPUB", C::TextFrame},             // fiPublisher
    {"TRK", "TRCK", C::TextFrame},             // fiTrackNum
    {"TRD", "TRDA", C::TextFrame},             // fiRecordingDates
    {"TRN", "TRSN", C::TextFrame},             // fiNetRadioStation
    {"TRO", "TRSO", C::TextFrame},             // fiNetRadioOwner
    {"TSI", "TSIZ", C::NumberFrame},           // fiSize
    {"", "TSOA", C::TextFrame},                // fiAlbumSortOrder
    {"", "TSOP", C::TextFrame},                // fiPerformerSortOrder
    {"", "TSOT", C::TextFrame},                // fiTitleSortOrder
    {"TRC", "TSRC", C::TextFrame},             // fiISRC
    {"", "TSSE", C::TextFrame},                // fiEncoderSettings
    {"TSS", "TSST", C::TextFrame},             // fiSetSubTitle
    {"TXX", "TXXX", C::UserFrame},             // fiUserText
    {"TYE", "TYER", C::NumberFrame},           // fiYear
    {"UFI", "UFID", C::SkipFrame},             // fiUniqueFileID
    {"", "USER", C::TermsOfUseFrame},          // fiTermsOfUse
    {"ULT", "USLT", C::ContentFrame},          // fiUnsyncedLyrics
    {"WCM", "WCOM", C::URLFrame},              // fiWWWCommercialInfo
    {"WCP", "WCOP", C::URLFrame},              // fiWWWCopyright
    {"WAF", "WOAF", C::URLFrame},              // fiWWWAudioFile
    {"WAR", "WOAR", C::URLFrame},              // fiWWWArtist
    {"WAS", "WOAS", C::URLFrame},              // fiWWWAudioSource
    {"WRA", "WORS", C::URLFrame},              // fiWWWRadioPage
    {"WPY", "WPAY", C::URLFrame},              // fiWWWPayment
    {"WPB", "WPUB", C::URLFrame},              // fiWWWPublisher
    {"WXX", "WXXX", C::URLUserFrame},          // fiWWWUser
    {"CRM", "", C::SkipFrame},                 // fiMetaCrypto
    {"CDM", "", C::SkipFrame},                 // fiMetaCompression
}};

// FrameClassName indexes this by the class's numeric value, so the order follows the enum's
// values.
constexpr std::array<std::string_view, 18> kClassNames = {
    "TOdID3BinaryFrame",          "TOdID3SkipFrame",          "TOdID3TextFrame",
    "TOdID3NumberFrame",          "TOdID3SimpleListFrame",    "TOdID3TimestampFrame",
    "TOdID3ContentFrame",         "TOdID3UserFrame",          "TOdID3URLFrame",
    "TOdID3URLUserFrame",         "TOdID3DoubleListFrame",    "TOdID3PictureFrame",
    "TOdID3GeneralObjFrame",      "TOdID3PopularimeterFrame", "TOdID3PlayCounterFrame",
    "TOdID3AudioEncryptionFrame", "TOdID3TermsOfUseFrame",    "TOdID3OwnershipFrame",
};

// Identifiers of one width as numbers, sorted: every frame of every tag is
// looked up here.
using IdentifierMap = std::vector<std::pair<uint32_t, TOdID3FrameID>>;

// The first character goes into the highest byte, so "TIT2" packs to 0x54495432. Within one width,
// numeric order is the characters' order, and at most 4 characters fit.
uint32_t Packed(std::string_view id) {
  uint32_t packed = 0;
  for (const char c : id) packed = packed << 8 | static_cast<unsigned char>(c);
  return packed;
}

// Collects one column's non-empty identifiers with their kinds, sorts them by packed value, and
// throws EOdID3Error naming any identifier that appears twice.
IdentifierMap BuildMap(std::string_view FrameIDEntry::*column) {
  IdentifierMap map;
  for (size_t value = 0; value < kFrameIDs.size(); ++value) {
    const std::string_view id = kFrameIDs[value].*column;
    if (id.empty()) continue;
    map.emplace_back(Packed(id), static_cast<TOdID3FrameID>(value));
  }
  std::sort(map.begin(), map.end());
  // After sorting, duplicates are adjacent.
  for (size_t i = 1; i < map.size(); ++i) {
    if (map[i].first == map[i - 1].first) {
      throw EOdID3Error("Duplicate frame identifier " +
                        std::string(kFrameIDs[map[i].second].*column));
    }
  }
  return map;
}

// Each map is built on its first lookup and kept for the life of the process.
const IdentifierMap& Map22() {
  // A static local is initialised once even with concurrent callers. If BuildMap throws, the next
  // call tries again.
  static const IdentifierMap map = BuildMap(&FrameIDEntry::Id22);
  return map;
}

const IdentifierMap& Map34() {
  static const IdentifierMap map = BuildMap(&FrameIDEntry::Id34);
  return map;
}

bool IsIdentifierChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

TOdID3FrameID Lookup(std::string_view text, const IdentifierMap& map) {
  // Checked before the character test, because a zero byte is not an identifier character.
  // "T\0\0\0" is therefore an error, not padding.
  if (text.find_first_not_of('\0') == std::string_view::npos) return fiPaddingFrame;
  for (char c : text) {
    if (!IsIdentifierChar(c)) return fiErrorFrame;
  }
  const uint32_t key = Packed(text);
  // A binary search by packed value. "TIT2" finds fiTitle; "tit2" never gets here, and an absent
  // but well-formed identifier gives fiUnknownFrame.
  const auto found = std::lower_bound(
      map.begin(), map.end(), key, [](const auto& entry, uint32_t k) { return entry.first < k; });
  return found == map.end() || found->first != key ? fiUnknownFrame : found->second;
}

}  // namespace

std::string_view FrameClassName(TOdID3FrameClass frameClass) {
  const auto index = static_cast<size_t>(frameClass);
  // A value past the names gives an empty view.
  return index < kClassNames.size() ? kClassNames[index] : std::string_view();
}

std::string FrameIDToString(TOdID3FrameID id, int width) {
  // The width is checked before the id. Width 3 picks the 2.2 column, so fiTitle gives "TT2". An
  // out-of-range id, or a kind with no identifier of that width, gives an empty string.
  if (width != 3 && width != 4) throw EOdID3Error("Frame ID size can only be 3 or 4");
  if (id >= kFrameIDs.size()) return {};
  const FrameIDEntry& entry = kFrameIDs[id];
  return std::string(width == 3 ? entry.Id22 : entry.Id34);
}

TOdID3FrameID FrameIDFromString(std::string_view text) {
  // Empty text counts as padding, a length of 3 or 4 picks the matching map, and any other length
  // is an error.
  if (text.empty()) return fiPaddingFrame;
  if (text.size() == 3) return Lookup(text, Map22());
  if (text.size() == 4) return Lookup(text, Map34());
  return fiErrorFrame;
}

TOdID3FrameClass FrameClassOf(TOdID3FrameID id) {
  // Values past the table read as skipped frames.
  if (id >= kFrameIDs.size()) return TOdID3FrameClass::SkipFrame;
  return kFrameIDs[id].Class;
}

}  // namespace ondrill
