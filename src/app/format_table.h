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
};

// In slot order: the order of the search's patterns.
inline constexpr std::array<TFormatInfo, 6> kFormats = {{
    {&TFormatFlags::Mp3, "*.mp3", nullptr, "mp3", "mp3", "MP3", 0},
    {&TFormatFlags::Wma, "*.wma", nullptr, "wma", "wma", "WMA", 1},
    {&TFormatFlags::Ogg, "*.ogg", nullptr, "ogg", "ogg", "OGG", 4},
    {&TFormatFlags::Flac, "*.flac", nullptr, "flac", "flac", "FLAC", 5},
    // AAC music is almost always stored in its usual container.
    {&TFormatFlags::Aac, "*.aac", "*.m4a", "aac", "aac", "AAC", 2},
    {&TFormatFlags::Ape, "*.ape", nullptr, "ape", "ape", "APE", 3},
}};

}  // namespace ondrill
