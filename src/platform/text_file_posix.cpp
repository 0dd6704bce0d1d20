#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/replace_file.h"
#include "platform/text_file.h"

namespace ondrill {

std::string SystemErrorText(uint32_t error) {
  return std::strerror(static_cast<int>(error));
}

std::string CannotCreateMessage(const std::string& path, uint32_t error) {
  return "Cannot create file \"" + path + "\". " + SystemErrorText(error);
}

bool FailsEveryWrite(uint32_t error) {
  switch (static_cast<int>(error)) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EIO:
    case ENODEV:
    case ENXIO:
      return true;
    default:
      return false;
  }
}

void WriteBytesToFile(const std::string& path, std::string_view bytes) {
  if (const uint32_t error = ReplaceFileContents(path, bytes, /*flushToDisk=*/false)) {
    throw OndrillError(CannotCreateMessage(path, error), error);
  }
}

uint32_t WriteBytesUnlessNameRefused(const std::string& path, std::string_view bytes) {
  bool renameFailed = false;
  const uint32_t error = ReplaceFileContents(path, bytes, /*flushToDisk=*/false, &renameFailed);
  if (error != 0 && !renameFailed) throw OndrillError(CannotCreateMessage(path, error), error);
  return error;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  // Opened as the audio files are: a FIFO put there would wait for a writer,
  // and a device might never end.
  InputFile file(path);
  if (!file.IsOpen()) return false;
  char buffer[65536];
  for (;;) {
    const size_t got = file.ReadAt(static_cast<int64_t>(contents.size()), buffer, sizeof buffer);
    if (got == 0) break;
    contents.append(buffer, got);
  }
  // Short of its size: a read failed.
  return static_cast<int64_t>(contents.size()) >= file.Size();
}

}  // namespace ondrill
