// taglib_playlists FOLDER [EXTENSION...]
// The per-folder extended M3U run done with TagLib: every file read through a
// FileRef with average audio properties for artist, album, track, title, year
// and length, one playlist per folder. The baseline a general tag library sets.
#include <fileref.h>
#include <tag.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "folder_walk.h"

namespace {

std::string Utf8(const TagLib::String& text) {
  return text.to8Bit(true);
}

std::string ExtinfLine(const std::string& path) {
  TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
  std::string artist, album, track = "00", title, year;
  int seconds = 0;
  if (const TagLib::Tag* tag = file.isNull() ? nullptr : file.tag()) {
    artist = Utf8(tag->artist());
    album = Utf8(tag->album());
    title = Utf8(tag->title());
    if (tag->track() > 0) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%02u", tag->track());
      track = digits;
    }
    // Read as the run reads it, though the chosen fields leave it out.
    if (tag->year() > 0) year = std::to_string(tag->year());
  }
  if (const auto* properties = file.isNull() ? nullptr : file.audioProperties()) {
    seconds = properties->lengthInSeconds();
  }
  return "#EXTINF:" + std::to_string(seconds) + "," + artist + " - " + album + " - " + track +
         " - " + title;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: taglib_playlists FOLDER [EXTENSION...]\n");
    return 2;
  }
  std::string root = std::filesystem::absolute(argv[1]).lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  int failures = 0;
  bench::WalkFolders(root, bench::ExtensionsFromArgs(argc, argv, 2),
                     [&](const std::string& folder, const std::vector<std::string>& names) {
                       std::vector<std::string> lines{"#EXTM3U"};
                       for (const auto& name : names) {
                         const std::string path = folder + "/" + name;
                         lines.push_back(ExtinfLine(path));
                         lines.push_back(path);
                       }
                       if (!bench::WriteFolderPlaylist(folder, lines)) ++failures;
                     });
  if (failures > 0) std::fprintf(stderr, "taglib_playlists: %d failures\n", failures);
  return failures > 0 ? 1 : 0;
}
