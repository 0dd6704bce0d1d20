#pragma once

#include <cstddef>
#include <string>

#include "playlist/playlist_runs.h"

namespace ondrill {

// What a finished run tells the user: the files written without their ID3v2
// tag, what it left out and the playlists written under a name the medium
// takes, each list cut after kNoticeLines lines. Empty
// when there is nothing to tell.
inline constexpr size_t kNoticeLines = 20;
std::string RunNoticeText(const TRunReport& report);

}  // namespace ondrill
