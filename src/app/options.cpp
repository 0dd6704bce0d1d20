/*
 * Implements the option helpers from tables. The mode words come from the choice tables, while the
 * search patterns and the mp3 fallback walk the formats table row by row.
 */
#include "app/options.h"

#include "app/choice_table.h"
#include "app/format_table.h"

namespace ondrill {

const char* ExtendedModeWord(TExtendedMode mode) {
  return SettingsWordOf(kForms, mode);
}

const char* PathModeWord(TPathMode mode) {
  return SettingsWordOf(kPathModes, mode);
}

TExtendedMode ExtendedModeFromWord(const std::string& word) {
  return ChoiceOfSettingsWord(kForms, word);
}

TPathMode PathModeFromWord(const std::string& word) {
  return ChoiceOfSettingsWord(kPathModes, word);
}

// Gives one inner list per enabled format, in table order. For example, aac alone gives {{"*.aac",
// "*.m4a"}}, and no enabled format gives an empty list.
TSearchPatterns SearchPatternsOf(const TFormatFlags& flags) {
  TSearchPatterns patterns;
  for (const TFormatInfo& format : kFormats) {
    if (!(flags.*format.Flag)) continue;
    patterns.push_back({format.Pattern});
    if (format.AlsoListed != nullptr) patterns.back().emplace_back(format.AlsoListed);
  }
  return patterns;
}

// Returns at the first enabled flag; only when every flag is off does the first row, mp3, become
// enabled.
void FallBackToMp3(TFormatFlags& flags) {
  for (const TFormatInfo& format : kFormats) {
    if (flags.*format.Flag) return;
  }
  flags.*kFormats[0].Flag = true;
}

void SetExtendedMode(Options& options, TExtendedMode mode) {
  options.ExtendedMode = mode;
  // A default name follows the form; a name the user typed stays.
  constexpr const char* kM3u = "C:\\Playlist.m3u";
  constexpr const char* kPls = "C:\\Playlist.pls";
  constexpr const char* kXspf = "C:\\Playlist.xspf";
  std::string& name = options.ConsolidatedFileName;
  // All three defaults count, so switching from pls to xspf turns "C:\Playlist.pls" into
  // "C:\Playlist.xspf". emNone leaves the name as it was.
  const bool isDefault = name == kM3u || name == kPls || name == kXspf;
  if (!isDefault) return;
  if (mode == TExtendedMode::emM3u) name = kM3u;
  if (mode == TExtendedMode::emPls) name = kPls;
  if (mode == TExtendedMode::emXspf) name = kXspf;
}

}  // namespace ondrill
