/*
 * Holds helpers for OptionState: conversions between the mode enums and the settings file's words,
 * rebuilding the search patterns from the format flags, and switching the default playlist name
 * with the extended mode.
 */
#include "app/option_state.h"

namespace ondrill {

// emNone falls through to the same "none" that ends the function.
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
    case TPathMode::pmNone:
      break;
  }
  return "none";
}

// The match is exact and case-sensitive: "M3U" or an empty word reads as none.
TExtendedMode ExtendedModeFromWord(const std::string& word) {
  if (word == "m3u") return TExtendedMode::emM3u;
  if (word == "pls") return TExtendedMode::emPls;
  return TExtendedMode::emNone;
}

TPathMode PathModeFromWord(const std::string& word) {
  if (word == "cut") return TPathMode::pmCut;
  if (word == "remove") return TPathMode::pmRemove;
  return TPathMode::pmNone;
}

void DeriveSearchPatterns(OptionState& state, bool atStartUp) {
  const TFormatFlags& f = state.FormatFlags;
  const struct {
    bool enabled;
    const char* pattern;
  } order[] = {{f.Mp3, "*.mp3"},   {f.Wma, "*.wma"}, {f.Ogg, "*.ogg"},
               {f.Flac, "*.flac"}, {f.Aac, "*.aac"}, {f.Ape, "*.ape"}};
  int count = 0;
  // Enabled formats fill the slots from the first, in this fixed order. With only flac and ape on,
  // Count is 2 with "*.flac" then "*.ape", and later slots keep their older text.
  for (const auto& format : order) {
    if (format.enabled) state.SearchPatterns.Slots[static_cast<size_t>(count++)] = format.pattern;
  }
  state.SearchPatterns.Count = count;
  // Only at start-up does an empty choice fall back; a later empty choice leaves Count at 0.
  if (atStartUp && count == 0) {
    state.SearchPatterns.Count = 1;
    state.SearchPatterns.Slots[0] = "*.mp3";
    state.FormatFlags.Mp3 = true;
  }
}

std::vector<std::string> SlotWildcards(const std::string& slot) {
  // Only the aac slot expands; any other slot, even one not in the list, stands for itself.
  if (slot == "*.aac") return {"*.aac", "*.m4a"};
  return {slot};
}

void SetExtendedMode(OptionState& state, TExtendedMode mode) {
  state.ExtendedMode = mode;
  // Only the exact default name is renamed; a name the user typed stays.
  if (mode == TExtendedMode::emM3u && state.ConsolidatedFileName == "C:\\Playlist.pls") {
    state.ConsolidatedFileName = "C:\\Playlist.m3u";
  } else if (mode == TExtendedMode::emPls && state.ConsolidatedFileName == "C:\\Playlist.m3u") {
    state.ConsolidatedFileName = "C:\\Playlist.pls";
  }
}

}  // namespace ondrill
