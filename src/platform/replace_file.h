#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace ondrill {

// Writes `bytes` to a temporary file in the folder of `path` and renames it
// over `path` only once every byte is written, so a failure (a full disk, a
// folder made read-only meanwhile) leaves the old file byte for byte as it was
// and no temporary file behind. An existing file's permission bits are copied
// and a new file gets those of a creation with mode 0666 under the process's
// umask, as far as the medium lets them be set: FAT, exFAT and FUSE media
// refuse it, and the file keeps the bits the medium gives it. A link is
// followed to the file it names. With `flushToDisk` the bytes reach the disk
// before the rename. Returns 0, or the system's error code; `renameFailed`,
// when given, tells whether the error came from the final rename (the medium
// refused the name, say), every byte having been written.
uint32_t ReplaceFileContents(const std::string& path, std::string_view bytes, bool flushToDisk,
                             bool* renameFailed = nullptr);

#ifndef _WIN32
// The calls of the replacing write that media refuse, for tests to meet those
// refusals without such a medium; null is the system's own. Changed only
// while no write runs.
struct TReplaceFileCalls {
  int (*Fchmod)(int fd, mode_t mode) = nullptr;
  int (*Rename)(const char* from, const char* to) = nullptr;
};
extern TReplaceFileCalls gReplaceFileCallsForTests;

// The process's umask as it was when first asked, read without changing it
// where the system tells it.
mode_t ProcessUmask();
#endif

}  // namespace ondrill
