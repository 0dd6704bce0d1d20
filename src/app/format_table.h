#pragma once

#include <array>

#include "app/options.h"

namespace ondrill {

// One audio format, as every part of the program names it.
struct TFormatInfo {
  bool TFormatFlags::*Flag;
  const char* Pattern;      // the search's wildcard, in its slot
  const char* AlsoListed;   // listed in the same slot right after it, or null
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
    {&TFormatFlags::Mp3, "*.mp3", nullptr, "mp3", "mp3", "MP3", 0, false},
    {&TFormatFlags::Wma, "*.wma", nullptr, "wma", "wma", "WMA", 1, false},
    // Ogg audio of other codecs than Vorbis is named so.
    {&TFormatFlags::Ogg, "*.ogg", "*.oga", "ogg", "ogg", "OGG", 4, false},
    {&TFormatFlags::Flac, "*.flac", nullptr, "flac", "flac", "FLAC", 5, false},
    // AAC music is almost always stored in its usual container.
    {&TFormatFlags::Aac, "*.aac", "*.m4a", "aac", "aac", "AAC", 2, false},
    {&TFormatFlags::Ape, "*.ape", nullptr, "ape", "ape", "APE", 3, false},
    {&TFormatFlags::Opus, "*.opus", nullptr, "opus", "opus", "OPUS", 6, true},
    {&TFormatFlags::WavPack, "*.wv", nullptr, "wv", "wv", "WV", 7, true},
    {&TFormatFlags::Musepack, "*.mpc", nullptr, "mpc", "mpc", "MPC", 8, true},
    {&TFormatFlags::Wav, "*.wav", nullptr, "wav", "wav", "WAV", 9, true},
    // Both names are in use for the same files.
    {&TFormatFlags::Aiff, "*.aiff", "*.aif", "aiff", "aiff", "AIFF", 10, true},
}};

}  // namespace ondrill
