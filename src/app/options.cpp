#include "app/options.h"

#include "app/format_table.h"

namespace ondrill {

const char* ExtendedModeWord(TExtendedMode mode) {
  switch (mode) {
    case TExtendedMode::emM3u:
      return "m3u";
    case TExtendedMode::emPls:
      return "pls";
    case TExtendedMode::emNone:
      break;
  }
  return "none";
}

const char* PathModeWord(TPathMode mode) {
  switch (mode) {
    case TPathMode::pmCut:
      return "cut";
    case TPathMode::pmRemove:
      return "remove";
    case TPathMode::pmRelative:
      return "relative";
    case TPathMode::pmNone:
      break;
  }
  return "none";
}

TExtendedMode ExtendedModeFromWord(const std::string& word) {
  if (word == "m3u") return TExtendedMode::emM3u;
  if (word == "pls") return TExtendedMode::emPls;
  return TExtendedMode::emNone;
}

TPathMode PathModeFromWord(const std::string& word) {
  if (word == "cut") return TPathMode::pmCut;
  if (word == "remove") return TPathMode::pmRemove;
  if (word == "relative") return TPathMode::pmRelative;
  return TPathMode::pmNone;
}

TSearchPatterns SearchPatternsOf(const TFormatFlags& flags) {
  TSearchPatterns patterns;
  for (const TFormatInfo& format : kFormats) {
    if (!(flags.*format.Flag)) continue;
    patterns.push_back({format.Pattern});
    if (format.AlsoListed != nullptr) patterns.back().emplace_back(format.AlsoListed);
  }
  return patterns;
}

void FallBackToMp3(TFormatFlags& flags) {
  for (const TFormatInfo& format : kFormats) {
    if (flags.*format.Flag) return;
  }
  flags.*kFormats[0].Flag = true;
}

void SetExtendedMode(Options& options, TExtendedMode mode) {
  options.ExtendedMode = mode;
  if (mode == TExtendedMode::emM3u && options.ConsolidatedFileName == "C:\\Playlist.pls") {
    options.ConsolidatedFileName = "C:\\Playlist.m3u";
  } else if (mode == TExtendedMode::emPls && options.ConsolidatedFileName == "C:\\Playlist.m3u") {
    options.ConsolidatedFileName = "C:\\Playlist.pls";
  }
}

}  // namespace ondrill
