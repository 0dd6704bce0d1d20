#pragma once

#include <array>

#include "app/options.h"

namespace ondrill {

// One audio format, as every part of the program names it.
struct TFormatInfo {
  bool TFormatFlags::*Flag;
  const char* Pattern;      // the search's wildcard, in its slot
  const char* SettingsKey;  // in the settings file's "formats" section
  const char* CliWord;      // in ondrill-cli's --formats list
  const char* DialogLabel;  // beside its box in the formats dialog
  int SaveOrder;            // its place when the settings are written
};

// In slot order: the order of the search's patterns.
inline constexpr std::array<TFormatInfo, 6> kFormats = {{
    {&TFormatFlags::Mp3, "*.mp3", "mp3", "mp3", "MP3", 0},
    {&TFormatFlags::Wma, "*.wma", "wma", "wma", "WMA", 1},
    {&TFormatFlags::Ogg, "*.ogg", "ogg", "ogg", "OGG", 4},
    {&TFormatFlags::Flac, "*.flac", "flac", "flac", "FLAC", 5},
    {&TFormatFlags::Aac, "*.aac", "aac", "aac", "AAC", 2},
    {&TFormatFlags::Ape, "*.ape", "ape", "ape", "APE", 3},
}};

}  // namespace ondrill
