#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ondrill {

// Writes `bytes` to a temporary file in the folder of `path` and renames it
// over `path` only once every byte is written, so a failure (a full disk, a
// folder made read-only meanwhile) leaves the old file byte for byte as it was
// and no temporary file behind. An existing file keeps its permission bits; a
// link is followed to the file it names. With `flushToDisk` the bytes reach
// the disk before the rename. Returns 0, or the system's error code.
uint32_t ReplaceFileContents(const std::string& path, std::string_view bytes, bool flushToDisk);

}  // namespace ondrill
