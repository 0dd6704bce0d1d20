#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ondrill {

enum class TExtendedMode { emNone, emM3u, emPls };
enum class TPathMode { pmNone, pmCut, pmRemove };

// Title field codes; a slot may hold any integer, and only 1 to 5 select a field.
enum FieldCode : int32_t {
  fcNone = 0,
  fcArtist = 1,
  fcAlbum = 2,
  fcTrack = 3,
  fcSong = 4,
  fcYear = 5
};

struct TFormatFlags {
  bool Mp3 = false;
  bool Ogg = false;
  bool Wma = false;
  bool Ape = false;
  bool Aac = false;
  bool Flac = false;
};

// Wildcard patterns of the folder scan; slots 1 to Count are used. Slots above
// Count keep what they held: nothing reads them.
struct TSearchPatterns {
  int Count = 1;
  std::array<std::string, 6> Slots = {"*.mp3"};

  const std::string& Slot(int oneBased) const {
    return Slots.at(static_cast<size_t>(oneBased - 1));
  }
};

// The option and run state shared by the windows, the search and the runs.
struct OptionState {
  TFormatFlags FormatFlags;
  TSearchPatterns SearchPatterns;
  std::array<int32_t, 5> FieldOrder = {0, 0, 0, 0, 0};
  TExtendedMode ExtendedMode = TExtendedMode::emNone;
  TPathMode PathMode = TPathMode::pmNone;
  bool ProperCase = false;
  bool Consolidated = false;
  bool StoreInDirectory = false;
  std::string PlaylistDirectory;
  std::string ConsolidatedFileName;
  std::string SelectedFolder;
  std::string SettingsPath;
  std::string ScanRoot;
  int32_t FilesFound = 0;
  bool SearchActive = false;
  bool StopRequested = false;
};

// The words the settings file stores.
const char* ExtendedModeWord(TExtendedMode mode);
const char* PathModeWord(TPathMode mode);
TExtendedMode ExtendedModeFromWord(const std::string& word);  // exact; anything else is none
TPathMode PathModeFromWord(const std::string& word);

// Rebuilds SearchPatterns from FormatFlags in the order mp3, wma, ogg, flac,
// aac, ape. At start-up an empty result falls back to "*.mp3" and enables mp3,
// so that mp3 is saved as enabled too.
void DeriveSearchPatterns(OptionState& state, bool atStartUp);

// The wildcards a slot stands for, listed one after the other: the aac slot
// also lists AAC in its usual container, "*.m4a".
std::vector<std::string> SlotWildcards(const std::string& slot);

// Switches ExtendedMode; the two default consolidated names follow the mode.
void SetExtendedMode(OptionState& state, TExtendedMode mode);

}  // namespace ondrill
