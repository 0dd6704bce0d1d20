#pragma once

#include <array>
#include <string_view>

#include "app/options.h"
#include "platform/ascii.h"

namespace ondrill {

// Which readers a file gets.
enum class TReaderKind {
  rkNone,    // an entry without tags and a length of 0
  rkMpeg,    // the MPEG analyser and both ID3 readers
  rkOgg,     // the Vorbis reader; TagLib for the other codecs
  rkTagLib,  // TagLib
  rkAac,     // TagLib; raw AAC timed by its frames
};

// One audio format, as every part of the program names it.
struct TFormatInfo {
  bool TFormatFlags::*Flag;
  const char* Pattern;      // the search's wildcard, in its slot
  TReaderKind Reader;       // reads the files that Pattern lists
  const char* AlsoListed;   // listed in the same slot right after it, or null
  TReaderKind AlsoReader;   // reads the files that AlsoListed lists
  const char* SettingsKey;  // in the settings file's "formats" section
  const char* CliWord;      // in ondrill-cli's --formats list
  const char* DialogLabel;  // beside its box in the formats dialog
  int SaveOrder;            // its place when the settings are written
  // Added to the first six: its key is written only once it was chosen, so
  // the settings file of a user who never chose it stays as it was.
  bool OptIn;
};

// In slot order: the order of the search's patterns.
inline constexpr std::array<TFormatInfo, kFormatCount> kFormats = {{
    {&TFormatFlags::Mp3, "*.mp3", TReaderKind::rkMpeg, nullptr, TReaderKind::rkNone, "mp3", "mp3",
     "MP3", 0, false},
    {&TFormatFlags::Wma, "*.wma", TReaderKind::rkTagLib, nullptr, TReaderKind::rkNone, "wma", "wma",
     "WMA", 1, false},
    // Ogg audio of other codecs than Vorbis is named so.
    {&TFormatFlags::Ogg, "*.ogg", TReaderKind::rkOgg, "*.oga", TReaderKind::rkOgg, "ogg", "ogg",
     "OGG", 4, false},
    {&TFormatFlags::Flac, "*.flac", TReaderKind::rkTagLib, nullptr, TReaderKind::rkNone, "flac",
     "flac", "FLAC", 5, false},
    // AAC music is almost always stored in its usual container.
    {&TFormatFlags::Aac, "*.aac", TReaderKind::rkAac, "*.m4a", TReaderKind::rkTagLib, "aac", "aac",
     "AAC", 2, false},
    {&TFormatFlags::Ape, "*.ape", TReaderKind::rkTagLib, nullptr, TReaderKind::rkNone, "ape", "ape",
     "APE", 3, false},
    {&TFormatFlags::Opus, "*.opus", TReaderKind::rkTagLib, nullptr, TReaderKind::rkNone, "opus",
     "opus", "OPUS", 6, true},
    {&TFormatFlags::WavPack, "*.wv", TReaderKind::rkTagLib, nullptr, TReaderKind::rkNone, "wv",
     "wv", "WV", 7, true},
    {&TFormatFlags::Musepack, "*.mpc", TReaderKind::rkTagLib, nullptr, TReaderKind::rkNone, "mpc",
     "mpc", "MPC", 8, true},
    {&TFormatFlags::Wav, "*.wav", TReaderKind::rkTagLib, nullptr, TReaderKind::rkNone, "wav", "wav",
     "WAV", 9, true},
    // Both names are in use for the same files.
    {&TFormatFlags::Aiff, "*.aiff", TReaderKind::rkTagLib, "*.aif", TReaderKind::rkTagLib, "aiff",
     "aiff", "AIFF", 10, true},
}};

// The readers of a file: the extension of its name, in any letter case, as
// the formats' patterns give it. No extension is the end of another, so the
// order of the rows does not matter.
constexpr TReaderKind ReaderFor(std::string_view name) {
  // "*.mp3" lists the names that end in ".mp3".
  const auto ends = [name](const char* pattern) {
    return pattern != nullptr &&
           EndsWithIgnoringAsciiCase(name, std::string_view(pattern).substr(1));
  };
  for (const TFormatInfo& format : kFormats) {
    if (ends(format.Pattern)) return format.Reader;
    if (ends(format.AlsoListed)) return format.AlsoReader;
  }
  return TReaderKind::rkNone;
}

}  // namespace ondrill
