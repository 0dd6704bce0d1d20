// Everything a user sees of a run, compared with what the program wrote before:
// playlists, status lines and settings files over a generated tree, for every
// form, path mode, layout and proper case. ONDRILL_UPDATE_GOLDEN=1 rewrites
// tests/data/golden/ from the program as it is (for a deliberate change).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "../playlist/tagged_files.h"
#include "app/settings.h"
#include "platform/profile_file.h"
#include "support/run_command.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

namespace fs = std::filesystem;

// Expected texts live under the test data folder given at build time; each test compares against
// one file there by name.
const std::string kGoldenDir = std::string(ONDRILL_TEST_DATA) + "/golden/";

// Each search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. Example: "/t/a /t" with "/t" → "<ROOT>" gives "<ROOT>/a <ROOT>".
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// With ONDRILL_UPDATE_GOLDEN set to any value, even an empty one, the actual text is written and
// nothing is checked. Otherwise the file must exist and be nonempty.
void CompareWithGolden(const std::string& name, const std::string& actual) {
  const std::string path = kGoldenDir + name;
  if (std::getenv("ONDRILL_UPDATE_GOLDEN") != nullptr) {
    test::WriteFile(path, actual);
    return;
  }
  const std::string expected = test::ReadFile(path);
  // ASSERT leaves this function at once, so an empty golden file fails the same way as a missing
  // one.
  ASSERT_FALSE(expected.empty()) << path << " is missing";
  if (expected == actual) return;
  // Point at the first difference: the texts are long.
  const auto diff = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  // The offset of the first differing byte. If one text is a prefix of the other, it is the
  // shorter length, which both substr calls can take.
  const auto at = static_cast<size_t>(diff.first - expected.begin());
  // Shows 300 bytes before the difference and 300 after. Example: at = 1000 gives bytes 700 to
  // 1299 of each text; at = 120 starts at byte 0.
  const size_t from = at > 300 ? at - 300 : 0;
  ADD_FAILURE() << name << " differs at byte " << at << "\n--- expected:\n"
                << expected.substr(from, 600) << "\n--- actual:\n"
                << actual.substr(from, 600);
}

// Each test gets a fresh temporary folder holding the same music tree, so every run sees identical
// input.
class GoldenRuns : public ::testing::Test {
 protected:
  // The tree mixes ID3v2, ID3v1, Ogg comments and untagged files in nested folders. Its paths end
  // up in the golden text, so its layout must not change without rewriting the golden files.
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the golden texts hold Linux paths";
#endif
    m = dir / "music";
    test::WriteFile(m + "/Rock/01 one.mp3", test::Id3v23({{"TPE1", "AC/DC"},
                                                          {"TALB", "Back"},
                                                          {"TIT2", "Hells Bells"},
                                                          {"TRCK", "1"},
                                                          {"TYER", "1980"}}) +
                                                test::Audio());
    // The ID3v1 block goes after the audio, at the end of the file.
    test::WriteFile(m + "/Rock/02.mp3",
                    test::Audio() + test::Id3v1("V1 Song", "V1 Artist", "V1 Album", "1999"));
    // An untagged file one level deeper.
    test::WriteFile(m + "/Rock/Live/03.mp3", test::Audio());
    test::OggSpec ogg;
    ogg.Comments = {"TITLE=Ogg Song", "ARTIST=Ogg Artist", "ALBUM=Ogg Album", "DATE=2001",
                    "TRACKNUMBER=3/12"};
    ogg.Granule = 441000;
    test::WriteFile(m + "/Pop/a.ogg", test::OggFile(ogg));
    // An empty file that matches a listed format but has no content.
    test::WriteFile(m + "/Pop/b.wma", "");
    // These two files sit in different parents but in folders of the same name, so per-folder and
    // consolidated layouts must tell them apart.
    test::WriteFile(m + "/A/Disc/x.mp3", test::Audio());
    test::WriteFile(m + "/B/Disc/y.mp3", test::Audio());
    // Mixed case in the folder and file names gives --proper-case something to change.
    test::WriteFile(m + "/mixed CASE/song NAME.mp3", test::Id3v2Tag(100000, 20));
    // The target folder for the --into layout.
    test::MakeDirs(dir / "lists");
  }

  // Runs ondrill-cli, then takes and removes every playlist it wrote.
  std::string Run(const std::vector<std::string>& options) {
    // --no-settings keeps any saved settings out of the runs. Formats and fields are fixed here,
    // and the caller's options come after them.
    std::vector<std::string> args = {ONDRILL_CLI, "--no-settings",
                                     "--formats", "mp3,ogg,wma",
                                     "--fields",  "artist,album,track,song,year"};
    args.insert(args.end(), options.begin(), options.end());
    // "music" is relative: it resolves against the temporary folder, which is the working
    // directory of the run.
    args.push_back("music");
    const test::CommandResult r = test::RunCommand(args, dir.Path());
    // The header line records the options with the temporary path written as <ROOT>, so the golden
    // text does not depend on where the folder was made.
    std::string text = "== " + ReplaceAll(Join(options), dir.Path(), "<ROOT>") + "\n";
    text += "exit " + std::to_string(r.ExitCode) + "\n-- stdout\n" + r.Out + "-- stderr\n" + r.Err;
    std::vector<fs::path> written;
    // Playlists can appear anywhere under the folder, beside the music or in lists/, so the whole
    // tree is searched.
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".m3u" || ext == ".pls")) written.push_back(entry);
    }
    // Sorting makes the order independent of the order the directory iteration returns.
    std::sort(written.begin(), written.end());
    for (const auto& file : written) {
      text += "-- " + file.string() + "\n" + test::ReadFile(file.string());
      // Each playlist is removed once read, so the next run's collection holds only the files that
      // run wrote.
      fs::remove(file);
    }
    return ReplaceAll(text, dir.Path(), "<ROOT>");
  }

  static std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
  }

  test::TempDir dir;
  std::string m;
  // The runs' track cache, not the user's (which other programs use meanwhile).
  test::TempDir cacheHome;
  // Declared after cacheHome so that folder exists when its path is taken. It is destroyed before
  // cacheHome.
  test::ScopedEnv cache{"XDG_CACHE_HOME", cacheHome.Path()};
};

// Three forms, three path modes, two case choices and three layouts give 54 runs, plus one --list
// run, all joined into one golden file.
TEST_F(GoldenRuns, PlaylistsAndStatusLinesOfEveryChoice) {
  std::string all;
  for (const char* form : {"plain", "m3u", "pls"}) {
    for (const char* path : {"full", "cut", "remove"}) {
      for (const bool properCase : {false, true}) {
        const std::vector<std::vector<std::string>> layouts = {
            {"--per-folder"}, {"--into", dir / "lists"}, {"--consolidated", "all"}};
        for (const auto& layout : layouts) {
          std::vector<std::string> options = {"--form", form, "--path", path};
          if (properCase) options.push_back("--proper-case");
          options.insert(options.end(), layout.begin(), layout.end());
          all += Run(options);
        }
      }
    }
  }
  all += Run({"--list"});
  CompareWithGolden("cli_runs.txt", all);
}

TEST(GoldenSettings, SettingsFilesOfSeveralChoices) {
#ifdef _WIN32
  GTEST_SKIP() << "the system's profile functions write the file there";
#endif
  test::TempDir dir;
  std::string all;
  // A nonempty `old` is written first, so the save updates an existing file; an empty one makes a
  // fresh file.
  const auto save = [&](const std::string& name, const Options& options, const std::string& old) {
    const std::string path = dir / name;
    if (!old.empty()) test::WriteFile(path, old);
    ProfileFile file(path);
    SaveSettings(options, "/music", file);
    all += "== " + name + "\n" + test::ReadFile(path);
  };
  Options defaults;
  defaults.FormatFlags.Mp3 = true;
  defaults.PlaylistDirectory = "/tools";
  save("new.ini", defaults, "");
  // Copied from the defaults, then changed in order, form, path mode, the three switches and every
  // format flag.
  Options changed = defaults;
  changed.FieldOrder = {5, 4, 3, 2, 1};
  changed.ExtendedMode = TExtendedMode::emPls;
  changed.PathMode = TPathMode::pmRemove;
  changed.ProperCase = changed.Consolidated = changed.StoreInDirectory = true;
  changed.FormatFlags = {true, true, true, true, true, true};
  save("changed.ini", changed, "");
  // The existing file has a comment, a value SaveSettings also writes, a key of its own and a
  // foreign section. The golden text shows which of them survive.
  save("update.ini", changed, "; mine\n[Extended]\nMODE=m3u\nkept=1\n\n[other]\nx=y\n");
  CompareWithGolden("settings_files.txt", all);
}

}  // namespace
}  // namespace ondrill
