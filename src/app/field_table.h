#pragma once

#include <array>
#include <cstdint>

#include "app/options.h"

namespace ondrill {

// One title field of an extended M3U entry; the settings file stores its code.
struct TFieldInfo {
  int32_t Code;
  const char* CliWord;     // in ondrill-cli's --fields list
  const char* DialogText;  // in the fields dialog's boxes
};

// By code: index i holds code i; code 0 is no field.
inline constexpr std::array<TFieldInfo, 6> kFields = {{
    {fcNone, "none", "<none>"},
    {fcArtist, "artist", "Artist"},
    {fcAlbum, "album", "Album"},
    {fcTrack, "track", "Track"},
    {fcSong, "song", "Song"},
    {fcYear, "year", "Year"},
}};

}  // namespace ondrill
