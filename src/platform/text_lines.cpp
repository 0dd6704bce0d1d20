/*
 * Turns lines into a text file's bytes, each line ending in CR LF, and hands them to the byte
 * writers, so both line writers share their errors. The size is summed first so the string is
 * allocated once.
 */
#include "platform/text_file.h"

namespace ondrill {

std::string JoinLinesCrlf(const std::vector<std::string>& lines) {
  size_t total = 0;
  for (const auto& line : lines) total += line.size() + 2;
  std::string bytes;
  bytes.reserve(total);
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

void WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines) {
  WriteBytesToFile(path, JoinLinesCrlf(lines));
}

uint32_t WriteLinesUnlessNameRefused(const std::string& path,
                                     const std::vector<std::string>& lines) {
  return WriteBytesUnlessNameRefused(path, JoinLinesCrlf(lines));
}

}  // namespace ondrill
