#include "app/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/choice_table.h"
#include "app/format_table.h"
#include "platform/error.h"
#include "platform/int_parse.h"
#include "platform/path_helpers.h"
#include "platform/path_style.h"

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
  explicit Writer(ProfileFile& file) : file_(file) {}
  void Text(const char* section, const char* key, const std::string& value) {
    // A line break would end the line early and turn the rest into lines of its
    // own: such a value (a folder named so) is not stored, and the key keeps what it held.
    if (value.find_first_of("\r\n") != std::string::npos) return;
    if (!file_.WriteString(section, key, value)) {
      const std::string reason = file_.LastError();
      throw OndrillError("Unable to write to " + file_.Path() + (reason.empty() ? "" : ": ") +
                         reason);
    }
  }
  void Integer(const char* section, const char* key, int32_t value) {
    Text(section, key, std::to_string(value));
  }
  void Bool(const char* section, const char* key, bool value) {
    Text(section, key, value ? "1" : "0");
  }

 private:
  ProfileFile& file_;
};

std::optional<TWindowPlace> ReadWindowPlace(const ProfileFile& file) {
  const auto number = [&file](const char* key) -> std::optional<int32_t> {
    return ParseInt32(file.ReadString("window", key, ""));
  };
  const auto left = number("left"), top = number("top");
  const auto width = number("width"), height = number("height");
  // A place is all four numbers or none: half a place would put the window anywhere.
  if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return TWindowPlace{*left, *top, *width, *height, ReadBool(file, "window", "maximized", false)};
}

}  // namespace

std::string SettingsFilePath(const std::string& workingDir) {
  // A root working directory gives two separators in a row; the system takes that.
  std::string inWorkingDir = workingDir + kHostSeparator + kSettingsFileName;
#ifdef _WIN32
  return inWorkingDir;
#else
  struct stat st {};
  // Any entry of that name counts: one that cannot be read is reported as such.
  if (::lstat(inWorkingDir.c_str(), &st) == 0) return inWorkingDir;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    config = std::string(home) + "/.config";
  } else {
    return inWorkingDir;
  }
  config = WithoutTrailingSeparators(config);
  if (config == "/") config.clear();
  return config + "/ondrill/" + kSettingsFileName;
#endif
}

TSettings LoadSettings(const ProfileFile& file, const std::string& workingDir) {
  TSettings settings;
  Options& o = settings.Values;
  o.PlaylistDirectory = workingDir;
  for (size_t i = 0; i < 5; ++i) o.FieldOrder[i] = ReadInteger(file, "m3uorder", kOrderKeys[i], 0);
  SetExtendedMode(o, ExtendedModeFromWord(file.ReadString("extended", "mode", "none")));
  o.PathMode = PathModeFromWord(file.ReadString("extended", "path", "none"));
  settings.StartFolder = file.ReadString("extended", "start", "");
  if (ReadBool(file, "extended", "storepls", false)) {
    o.StoreInDirectory = true;
    o.PlaylistDirectory = file.ReadString("extended", "plspath", kDefaultPlaylistDirectory);
  }
  o.Consolidated = ReadBool(file, "extended", "consol", false);
  o.ProperCase = ReadBool(file, "extended", "case", false);
  o.Utf8Names = ReadBool(file, "extended", "m3u8", false);
  o.OrderByTags = ChoiceOfSettingsWord(kEntryOrders, file.ReadString("extended", "order", ""));
  o.TrackCache = ReadBool(file, "extended", "cache", true);
  o.Prune = ReadBool(file, "extended", "prune", false);
  o.RelativeTo = file.ReadString("extended", "relativeto", "");
  o.MergeDiscs = ReadBool(file, "extended", "mergediscs", false);
  o.Separator = ChoiceOfSettingsWord(kSeparators, file.ReadString("extended", "separator", ""));
  for (const TFormatInfo& format : kFormats) {
    o.FormatFlags.*format.Flag = ReadBool(file, "formats", format.SettingsKey, false);
  }
  settings.Window = ReadWindowPlace(file);
  return settings;
}

void SaveSettings(const Options& options, const std::string& startFolder, ProfileFile& file,
                  const std::optional<TWindowPlace>& window) {
  Writer w(file);
  for (size_t i = 0; i < 5; ++i) w.Integer("m3uorder", kOrderKeys[i], options.FieldOrder[i]);

  // Added choices are stored only once chosen, so a file of users who never
  // chose them stays as it was.
  const auto stored = [&file](bool chosen, const char* section, const char* key) {
    return chosen || !file.ReadString(section, key, "").empty();
  };

  std::array<const TFormatInfo*, kFormats.size()> inSaveOrder{};
  for (const TFormatInfo& format : kFormats) {
    inSaveOrder[static_cast<size_t>(format.SaveOrder)] = &format;
  }
  for (const TFormatInfo* format : inSaveOrder) {
    const bool chosen = options.FormatFlags.*format->Flag;
    if (!format->OptIn || stored(chosen, "formats", format->SettingsKey)) {
      w.Bool("formats", format->SettingsKey, chosen);
    }
  }

  w.Text("extended", "mode", ExtendedModeWord(options.ExtendedMode));
  w.Text("extended", "start", startFolder);
  w.Bool("extended", "storepls", options.StoreInDirectory);
  w.Bool("extended", "consol", options.Consolidated);
  w.Text("extended", "plspath", options.PlaylistDirectory);
  w.Text("extended", "path", PathModeWord(options.PathMode));
  w.Bool("extended", "case", options.ProperCase);
  if (stored(options.Utf8Names, "extended", "m3u8")) {
    w.Bool("extended", "m3u8", options.Utf8Names);
  }
  if (stored(options.OrderByTags, "extended", "order")) {
    w.Text("extended", "order", SettingsWordOf(kEntryOrders, options.OrderByTags));
  }
  if (stored(!options.TrackCache, "extended", "cache"))
    w.Bool("extended", "cache", options.TrackCache);
  if (stored(options.Prune, "extended", "prune")) w.Bool("extended", "prune", options.Prune);
  if (stored(!options.RelativeTo.empty(), "extended", "relativeto")) {
    w.Text("extended", "relativeto", options.RelativeTo);
  }
  if (stored(options.MergeDiscs, "extended", "mergediscs")) {
    w.Bool("extended", "mergediscs", options.MergeDiscs);
  }
  if (stored(options.Separator != TSeparator::spNative, "extended", "separator")) {
    w.Text("extended", "separator", SettingsWordOf(kSeparators, options.Separator));
  }
  // Only a window that was moved or resized has a place to keep: files of
  // users who never did stay as they were.
  if (window) {
    w.Integer("window", "left", window->Left);
    w.Integer("window", "top", window->Top);
    w.Integer("window", "width", window->Width);
    w.Integer("window", "height", window->Height);
    w.Bool("window", "maximized", window->Maximized);
  }
}

}  // namespace ondrill
