// Any bytes as a settings file: the load takes what it can, and what a save
// then writes reads back to the same options.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/settings.h"
#include "fuzz_file.h"

namespace {

bool Quoted(const std::string& s) {
  return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ondrill;
  static FuzzFile file("folderplaylist.ini");
  const std::string& settingsPath = file.Write(data, size);

  const TSettings first = LoadSettings(ProfileFile(settingsPath), "/start");
  const Options& loaded = first.Values;

  ProfileFile writer(settingsPath);
  SaveSettings(loaded, first.StartFolder, writer);

  const Options again = LoadSettings(ProfileFile(settingsPath), "/start").Values;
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
