#include "app/settings.h"

#include "platform/error.h"
#include "platform/int_parse.h"

namespace ondrill {
namespace {

// The root of the system drive, where no "plspath" is stored.
#ifdef _WIN32
constexpr const char* kDefaultPlaylistDirectory = "c:\\";
#else
constexpr const char* kDefaultPlaylistDirectory = "/";
#endif

constexpr const char* kOrderKeys[5] = {"first", "second", "third", "fourth", "fifth"};

int32_t ReadInteger(const ProfileFile& file, const char* section, const char* key,
                    int32_t fallback) {
  return ParseInt32Or(file.ReadString(section, key, ""), fallback);
}

bool ReadBool(const ProfileFile& file, const char* section, const char* key, bool fallback) {
  return ReadInteger(file, section, key, fallback ? 1 : 0) != 0;
}

class Writer {
 public:
  Writer(ProfileFile& file, const std::string& settingsPath) : file_(file), path_(settingsPath) {}
  void Text(const char* section, const char* key, const std::string& value) {
    // A line break would end the line early and turn the rest into lines of its
    // own: such a value (a folder named so) is not stored, and the key keeps what it held.
    if (value.find_first_of("\r\n") != std::string::npos) return;
    if (!file_.WriteString(section, key, value)) throw OndrillError("Unable to write to " + path_);
  }
  void Integer(const char* section, const char* key, int32_t value) {
    Text(section, key, std::to_string(value));
  }
  void Bool(const char* section, const char* key, bool value) {
    Text(section, key, value ? "1" : "0");
  }

 private:
  ProfileFile& file_;
  const std::string& path_;
};

}  // namespace

std::exception_ptr LoadSettings(OptionState& state, const ProfileFile& file, TWindowPort& port) {
  for (size_t i = 0; i < 5; ++i)
    state.FieldOrder[i] = ReadInteger(file, "m3uorder", kOrderKeys[i], 0);
  SetExtendedMode(state, ExtendedModeFromWord(file.ReadString("extended", "mode", "none")));
  state.PathMode = PathModeFromWord(file.ReadString("extended", "path", "none"));

  std::exception_ptr startFolderError;
  try {
    port.SetStartFolder(file.ReadString("extended", "start", ""));
  } catch (...) {
    startFolderError = std::current_exception();
  }

  if (ReadBool(file, "extended", "storepls", false)) {
    state.StoreInDirectory = true;
    state.PlaylistDirectory = file.ReadString("extended", "plspath", kDefaultPlaylistDirectory);
  }
  state.Consolidated = ReadBool(file, "extended", "consol", false);
  state.ProperCase = ReadBool(file, "extended", "case", false);

  TFormatFlags& f = state.FormatFlags;
  f.Mp3 = ReadBool(file, "formats", "mp3", false);
  f.Wma = ReadBool(file, "formats", "wma", false);
  f.Ogg = ReadBool(file, "formats", "ogg", false);
  f.Aac = ReadBool(file, "formats", "aac", false);
  f.Ape = ReadBool(file, "formats", "ape", false);
  f.Flac = ReadBool(file, "formats", "flac", false);
  return startFolderError;
}

void SaveSettings(const OptionState& state, ProfileFile& file) {
  Writer w(file, state.SettingsPath);
  for (size_t i = 0; i < 5; ++i) w.Integer("m3uorder", kOrderKeys[i], state.FieldOrder[i]);

  const TFormatFlags& f = state.FormatFlags;
  w.Bool("formats", "mp3", f.Mp3);
  w.Bool("formats", "wma", f.Wma);
  w.Bool("formats", "aac", f.Aac);
  w.Bool("formats", "ape", f.Ape);
  w.Bool("formats", "ogg", f.Ogg);
  w.Bool("formats", "flac", f.Flac);

  w.Text("extended", "mode", ExtendedModeWord(state.ExtendedMode));
  w.Text("extended", "start", state.SelectedFolder);
  w.Bool("extended", "storepls", state.StoreInDirectory);
  w.Bool("extended", "consol", state.Consolidated);
  w.Text("extended", "plspath", state.PlaylistDirectory);
  w.Text("extended", "path", PathModeWord(state.PathMode));
  w.Bool("extended", "case", state.ProperCase);
}

}  // namespace ondrill
