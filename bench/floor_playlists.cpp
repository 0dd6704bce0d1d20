// floor_playlists FOLDER [EXTENSION...]
// The least work a per-folder extended M3U run can do: walk the tree, open
// each file once, read its head (64 KiB, or the whole ID3v2 tag when that is
// larger) and its last 128 bytes, parse nothing beyond the tag's size, and
// write one playlist per folder with fixed titles and lengths. Ondrill's run
// is measured against it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "folder_walk.h"

namespace {

constexpr size_t kHeadSize = 64 * 1024;

// Bytes of an ID3v2 tag at the head, header (and footer) included; 0 without one.
size_t Id3v2Size(const unsigned char* head, size_t size) {
  if (size < 10 || head[0] != 'I' || head[1] != 'D' || head[2] != '3') return 0;
  const size_t body = static_cast<size_t>(head[6] & 0x7F) << 21 |
                      static_cast<size_t>(head[7] & 0x7F) << 14 |
                      static_cast<size_t>(head[8] & 0x7F) << 7 | (head[9] & 0x7F);
  const bool footer = (head[5] & 0x10) != 0;
  return 10 + body + (footer ? 10 : 0);
}

// Reads what a reader of tags and frames would need; false when the file
// cannot be opened.
bool ReadHeadAndTail(const std::string& path, std::vector<unsigned char>& head,
                     unsigned char (&tail)[128]) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  head.resize(kHeadSize);
  ssize_t got = ::pread(fd, head.data(), kHeadSize, 0);
  size_t size = got > 0 ? static_cast<size_t>(got) : 0;
  const size_t tag = Id3v2Size(head.data(), size);
  if (size == kHeadSize && tag > kHeadSize) {
    head.resize(tag);
    got = ::pread(fd, head.data() + kHeadSize, tag - kHeadSize, kHeadSize);
    size = kHeadSize + (got > 0 ? static_cast<size_t>(got) : 0);
  }
  // A short head read already told the file's size.
  off_t fileSize = static_cast<off_t>(size);
  if (size >= kHeadSize) {
    struct stat st {};
    fileSize = ::fstat(fd, &st) == 0 ? st.st_size : 0;
  }
  if (fileSize >= 128) got = ::pread(fd, tail, sizeof tail, fileSize - 128);
  ::close(fd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: floor_playlists FOLDER [EXTENSION...]\n");
    return 2;
  }
  std::string root = std::filesystem::absolute(argv[1]).lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  int failures = 0;
  std::vector<unsigned char> head;
  unsigned char tail[128];
  bench::WalkFolders(root, bench::ExtensionsFromArgs(argc, argv, 2),
                     [&](const std::string& folder, const std::vector<std::string>& names) {
                       std::vector<std::string> lines{"#EXTM3U"};
                       for (const auto& name : names) {
                         const std::string path = folder + "/" + name;
                         if (!ReadHeadAndTail(path, head, tail)) ++failures;
                         lines.emplace_back("#EXTINF:0,Artist - Album - 00 - Song");
                         lines.push_back(path);
                       }
                       if (!bench::WriteFolderPlaylist(folder, lines)) ++failures;
                     });
  if (failures > 0) std::fprintf(stderr, "floor_playlists: %d failures\n", failures);
  return failures > 0 ? 1 : 0;
}
