// Any bytes as a settings file: the load takes what it can, and what a save
// then writes reads back to the same options.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/settings.h"
#include "app/window_port.h"

namespace {

const std::string& SettingsPath() {
  static const std::string path = [] {
    // In memory where there is a memory file system: each run rewrites the file.
    std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/ondrill-settings-fuzz-XXXXXX"
                                                      : "/tmp/ondrill-settings-fuzz-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) std::abort();
    return dir + "/folderplaylist.ini";
  }();
  return path;
}

bool Quoted(const std::string& s) {
  return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ondrill;
  std::FILE* file = std::fopen(SettingsPath().c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  TSilentWindowPort port;
  OptionState loaded;
  loaded.SettingsPath = SettingsPath();
  loaded.PlaylistDirectory = "/start";
  (void)LoadSettings(loaded, ProfileFile(SettingsPath()), port);

  ProfileFile writer(SettingsPath());
  SaveSettings(loaded, writer);

  OptionState again;
  again.PlaylistDirectory = "/start";
  (void)LoadSettings(again, ProfileFile(SettingsPath()), port);
  const TFormatFlags& a = loaded.FormatFlags;
  const TFormatFlags& b = again.FormatFlags;
  if (again.FieldOrder != loaded.FieldOrder || again.ExtendedMode != loaded.ExtendedMode ||
      again.PathMode != loaded.PathMode || again.StoreInDirectory != loaded.StoreInDirectory ||
      again.Consolidated != loaded.Consolidated || again.ProperCase != loaded.ProperCase ||
      a.Mp3 != b.Mp3 || a.Wma != b.Wma || a.Ogg != b.Ogg || a.Aac != b.Aac || a.Ape != b.Ape ||
      a.Flac != b.Flac) {
    std::abort();
  }
  // A stored value in quotes loses them on the way back: the file format's own rule.
  if (loaded.StoreInDirectory && !Quoted(loaded.PlaylistDirectory) &&
      again.PlaylistDirectory != loaded.PlaylistDirectory) {
    std::abort();
  }
  return 0;
}
