#pragma once

#include <cstdint>
#include <string>

namespace ondrill {

inline constexpr int kID3v1GenreCount = 148;

// The name of an ID3v1 genre index, the empty text beyond the list.
std::string ID3v1GenreName(int index);

// The index of a genre name (exact match), or -1.
int ID3v1GenreIndex(const std::string& name);

}  // namespace ondrill
