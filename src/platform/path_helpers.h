#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/path_style.h"

namespace ondrill {

// Pure transforms on path texts. Positions are 1-based; only the style's
// separator splits a path; case mapping is ASCII-only.

// Upper-cases the first character and every character after a space or a
// separator; lower-cases all others.
std::string MakeProperCase(std::string_view text, PathStyle style = kHostPathStyle);

// Drops the first two characters (at most 400 remain) when the text holds a
// colon. Paths in the "/" style have no drive letter and come back unchanged.
std::string CutDriveLetter(std::string_view text, PathStyle style = kHostPathStyle);

// Position of the last separator, 0 when there is none.
size_t LastSeparator(std::string_view text, PathStyle style = kHostPathStyle);

std::string BareFileName(std::string_view text, PathStyle style = kHostPathStyle);
std::string DirectoryPart(std::string_view text, PathStyle style = kHostPathStyle);

// The path without separators at its end; a lone separator (the root) stays.
std::string WithoutTrailingSeparators(std::string path, PathStyle style = kHostPathStyle);

// The folder that holds the file, without separators at its end (the root
// keeps its one).
std::string FolderPath(std::string_view text, PathStyle style = kHostPathStyle);

// The folder that holds the file, or "Playlist" when the last separator is
// at position 3 or earlier.
std::string FolderName(std::string_view text, PathStyle style = kHostPathStyle);

// Whether `path` is `folder` or lies below it, name by name (a folder ends
// neither of them).
bool IsWithin(std::string_view path, std::string_view folder, PathStyle style = kHostPathStyle);

// Whether two names (or parts of paths) name the same entry of a folder: in
// the backslash style ignoring ASCII letter case, in the "/" style byte for byte.
bool SameFileName(std::string_view a, std::string_view b, PathStyle style = kHostPathStyle);
// A key under which names are equal exactly when SameFileName holds.
std::string FileNameKey(std::string_view name, PathStyle style = kHostPathStyle);

}  // namespace ondrill
