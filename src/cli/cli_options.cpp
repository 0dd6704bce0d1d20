/*
 * Parses the command-line tool's arguments into CliOptions, builds its usage text, and lays the
 * parsed options over the settings-based Options. ParseCommandLine matches each argument against a
 * table of option names whose handlers check the value and store it, stopping at the first error.
 * After all arguments it checks for the required folder and for options that exclude each other.
 * Formats, fields and choice options take their words from shared tables, so the usage text, the
 * parser and its error messages list the same words. ApplyCliOptions changes only what the command
 * line set, so everything else in Options keeps its earlier value.
 */
#include "cli/cli_options.h"

#include "app/choice_table.h"
#include "app/field_table.h"
#include "app/format_table.h"
#include "playlist/playlist_runs.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace ondrill {
namespace {

// Splits on commas without trimming: empty text gives no items, "a,,b" gives an empty middle item,
// and "a," gives just "a" because getline stops at the end of the stream.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) items.push_back(item);
  return items;
}

// The words of a table's rows, in its order: "mp3,wma,...", "plain|m3u|pls".
template <typename Table>
std::string CliWords(const Table& table, char separator) {
  std::string words;
  for (const auto& row : table) {
    if (!words.empty()) words += separator;
    words += row.CliWord;
  }
  return words;
}

// "plain, m3u or pls".
template <typename Table>
std::string CliAlternatives(const Table& table) {
  std::string words;
  for (size_t i = 0; i < table.size(); ++i) {
    // For three rows, word 1 gets ", " before it and word 2 gets " or ", giving "x, y or z".
    if (i > 0) words += i + 1 < table.size() ? ", " : " or ";
    words += table[i].CliWord;
  }
  return words;
}

// The row of a table whose word is `word`, or null.
template <typename Table>
const typename Table::value_type* RowOfCliWord(const Table& table, const std::string& word) {
  for (const auto& row : table) {
    // Exact, case-sensitive match; the first matching row wins.
    if (word == row.CliWord) return &row;
  }
  return nullptr;
}

std::string FormatWords() {
  return CliWords(kFormats, ',');
}

// The fields, then "none".
std::string FieldWords() {
  std::string words;
  // Starting at 1 and taking i modulo the size lists rows 1 to n-1 first and wraps the last index
  // to row 0.
  for (size_t i = 1; i <= kFields.size(); ++i) {
    if (i > 1) words += ',';
    words += kFields[i % kFields.size()].CliWord;
  }
  return words;
}

// "  --form plain|m3u|pls    plain M3U, ...": an option and what it does, from
// the usage text's second column on (on a line of its own after a long option).
std::string UsageRow(const std::string& option, const std::string& text) {
  constexpr size_t kTextColumn = 26;
  std::string row = "  " + option;
  // An option shorter than the 26-column indent is padded out to it. One that is 26 characters or
  // longer breaks the line and indents the text on the next. For example, "  --relative-to DIR" is
  // 19 characters and gets 7 spaces.
  row += row.size() < kTextColumn ? std::string(kTextColumn - row.size(), ' ')
                                  : "\n" + std::string(kTextColumn, ' ');
  return row + text + "\n";
}

// The option that takes one word of a choice, as the usage text shows it.
template <typename Table>
std::string ChoiceOption(const char* option, const Table& table) {
  return std::string(option) + ' ' + CliWords(table, '|');
}

// Parses the value of an option that takes one word of a choice.
template <typename Value, size_t N>
std::string ParseChoice(const char* option, const TChoiceTable<Value, N>& table,
                        const std::string& word, std::optional<Value>& choice) {
  const auto* row = RowOfCliWord(table, word);
  // On an unknown word, choice keeps its earlier value and the message lists every word of the
  // table.
  if (row == nullptr) return std::string(option) + " takes " + CliAlternatives(table);
  choice = row->Choice;
  return "";
}

std::string ParseFormats(const std::string& text, TFormatFlags& flags) {
  // Cleared first, so only the listed formats end up set; a repeated word just sets the same flag
  // again.
  flags = {};
  const auto items = SplitList(text);
  if (items.empty()) return "--formats needs at least one of " + FormatWords();
  for (const auto& item : items) {
    const TFormatInfo* format = RowOfCliWord(kFormats, item);
    if (format == nullptr) return "unknown format '" + item + "' (" + FormatWords() + ")";
    // Each format row holds a pointer to a TFormatFlags member, so one statement sets whichever
    // flag the row names.
    flags.*format->Flag = true;
  }
  return "";
}

std::string ParseFields(const std::string& text, TFieldOrder& fields) {
  // Positions after the last given field stay 0.
  fields = {0, 0, 0, 0, 0};
  const auto items = SplitList(text);
  static_assert(std::tuple_size_v<TFieldOrder> == 5, "the texts say five");
  // No items, or six or more, are refused before any word is looked up; "a,b," counts as two
  // items.
  if (items.empty() || items.size() > fields.size()) return "--fields takes one to five fields";
  for (size_t i = 0; i < items.size(); ++i) {
    const TFieldInfo* field = RowOfCliWord(kFields, items[i]);
    if (field == nullptr) return "unknown field '" + items[i] + "' (" + FieldWords() + ")";
    // Codes are stored in the order given; a field named twice is stored twice.
    fields[i] = field->Code;
  }
  return "";
}

}  // namespace

// The option rows for formats, fields and choices are built from the tables. The #ifdef picks the
// settings-file paragraph for the platform at compile time.
std::string UsageText() {
  return "Usage: ondrill-cli [options] FOLDER\n"
         "Searches FOLDER and the folders below it for audio files and writes playlists.\n"
         "\n" +
         UsageRow("--formats LIST", "comma list of " + FormatWords()) +
         UsageRow(ChoiceOption("--form", kForms),
                  "plain M3U, extended M3U, PLS version 2 or XSPF") +
         UsageRow("--fields LIST", "up to five of " + FieldWords()) +
         UsageRow(ChoiceOption("--path", kPathModes),
                  "entry paths as found, cut, bare names, or relative to") +
         "                          the playlist's folder; cut starts each path at the\n"
         "                          root of its medium: the drive letter cut on Windows,\n"
         "                          the mount point cut on Linux (\"/media/ana/STICK/a.mp3\"\n"
         "                          becomes \"/a.mp3\")\n"
         "  --relative-to DIR       entry paths from DIR, a music server's music folder\n"
         "                          (files outside it keep their full paths)\n" +
         UsageRow(ChoiceOption("--separator", kSeparators),
                  "the separator written in entry paths (native: the") +
         "                          system's own)\n"
         "  --proper-case           proper-case file names as they are listed\n"
         "  --consolidated FILE     one playlist named FILE (relative names land in FOLDER)\n"
         "  --per-folder            one playlist per folder, next to the songs (the default)\n"
         "  --into DIR              per-folder playlists all into DIR\n"
         "  --m3u8                  name M3U playlists \".m3u8\" (UTF-8 names)\n"
         "  --merge-discs           one playlist for an album whose songs lie only in\n"
         "                          disc folders (\"CD1\", \"Disc 2\"), in the album's folder\n" +
         UsageRow(ChoiceOption("--order", kEntryOrders),
                  "a folder's entries by name (the default) or by disc and") +
         "                          track number from the tags\n"
         "  --jobs N                files read at a time where tags are read, 1 to 64\n"
         "                          (1: one after the other, no threads)\n"
         "  --no-cache              read every file; keep nothing in the track cache\n"
         "  --prune                 remove per-folder playlists written by earlier runs\n"
         "                          for folders that hold no listed file any more, or\n"
         "                          that moved with a renamed folder\n"
         "  --settings FILE         take defaults from this settings file\n"
         "  --no-settings           built-in defaults (no settings file)\n"
         "  --list                  search only: print the found files, write nothing\n"
         "  --dry-run               print the playlists the run would write and their\n"
         "                          number of entries, and what it would leave out;\n"
         "                          write nothing\n"
         "  --quiet                 no status lines\n"
         "  --watch                 after the run, keep the playlists true as FOLDER changes\n"
         "  --settle SECONDS        with --watch: quiet time before an update (2)\n"
         "  --rescan SECONDS        with --watch: search interval where changes give no\n"
         "                          events (network shares, the watch limit) (300)\n"
         "  --help, --version\n"
         "\n"
         "Without --settings or --no-settings, the defaults come from folderplaylist.ini\n"
#ifdef _WIN32
         "in the working directory when there is one; it is never written.\n"
#else
         "in the working directory when there is one, else from\n"
         "$XDG_CONFIG_HOME/ondrill/folderplaylist.ini (~/.config/ondrill/ when\n"
         "XDG_CONFIG_HOME is unset), the window's settings; it is never written.\n"
#endif
         "Exit status: 0 done, 1 a run-ending error, 2 a usage error, 130 stopped by\n"
         "Ctrl+C (after saying how many playlists were written).\n";
}

CliParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CliParseResult result;
  CliOptions& o = result.Options;
  using Handler = std::function<std::string(const std::string&)>;
  // Each row names an option, says whether it takes a value, and holds a handler. The handler
  // writes into o through the by-reference capture and returns an error text, which is empty on
  // success.
  struct Option {
    const char* name;
    bool takesValue;
    Handler handle;
  };
  const Option table[] = {
      {"--formats", true,
       [&](const std::string& v) {
         TFormatFlags flags;
         std::string error = ParseFormats(v, flags);
         o.Formats = flags;
         return error;
       }},
      {"--form", true,
       [&](const std::string& v) { return ParseChoice("--form", kForms, v, o.Form); }},
      {"--fields", true,
       [&](const std::string& v) {
         TFieldOrder fields{};
         std::string error = ParseFields(v, fields);
         o.Fields = fields;
         return error;
       }},
      {"--path", true,
       [&](const std::string& v) { return ParseChoice("--path", kPathModes, v, o.Path); }},
      {"--relative-to", true,
       [&](const std::string& v) {
         o.RelativeTo = v;
         // The value is stored even when empty, but the error then ends parsing.
         return v.empty() ? std::string("--relative-to needs a folder") : std::string();
       }},
      {"--separator", true,
       [&](const std::string& v) {
         return ParseChoice("--separator", kSeparators, v, o.Separator);
       }},
      {"--merge-discs", false,
       [&](const std::string&) {
         o.MergeDiscs = true;
         return std::string();
       }},
      {"--m3u8", false,
       [&](const std::string&) {
         o.Utf8Names = true;
         return std::string();
       }},
      {"--order", true,
       [&](const std::string& v) {
         return ParseChoice("--order", kEntryOrders, v, o.OrderByTags);
       }},
      {"--proper-case", false,
       [&](const std::string&) {
         o.ProperCase = true;
         return std::string();
       }},
      {"--consolidated", true,
       [&](const std::string& v) {
         o.ConsolidatedFile = v;
         return std::string();
       }},
      {"--per-folder", false,
       [&](const std::string&) {
         o.PerFolder = true;
         return std::string();
       }},
      {"--into", true,
       [&](const std::string& v) {
         o.IntoDirectory = v;
         return std::string();
       }},
      {"--jobs", true,
       [&](const std::string& v) -> std::string {
         static_assert(kMaxJobs == 64, "the usage text gives the range too");
         // Allowing at most three digits keeps stoi from overflowing or throwing. "007" reads as
         // 7, while "+5", "-1" or an empty value give 0 and so the range error.
         const bool digits =
             !v.empty() && v.size() <= 3 &&
             std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
         const int jobs = digits ? std::stoi(v) : 0;
         if (jobs < 1 || jobs > kMaxJobs) {
           return "--jobs takes a number from 1 to " + std::to_string(kMaxJobs);
         }
         o.Jobs = jobs;
         return "";
       }},
      {"--no-cache", false,
       [&](const std::string&) {
         o.NoCache = true;
         return std::string();
       }},
      {"--prune", false,
       [&](const std::string&) {
         o.Prune = true;
         return std::string();
       }},
      {"--settings", true,
       [&](const std::string& v) {
         o.SettingsFile = v;
         return std::string();
       }},
      {"--no-settings", false,
       [&](const std::string&) {
         o.NoSettings = true;
         return std::string();
       }},
      {"--list", false,
       [&](const std::string&) {
         o.List = true;
         return std::string();
       }},
      {"--dry-run", false,
       [&](const std::string&) {
         o.DryRun = true;
         return std::string();
       }},
      {"--quiet", false,
       [&](const std::string&) {
         o.Quiet = true;
         return std::string();
       }},
      {"--watch", false,
       [&](const std::string&) {
         o.Watch = true;
         return std::string();
       }},
      {"--settle", true,
       [&](const std::string& v) -> std::string {
         char* end = nullptr;
         const double seconds = std::strtod(v.c_str(), &end);
         // strtod must consume all of v, ending at the terminator. The negated range test also
         // refuses NaN, because every comparison with NaN is false. "1.5" passes; "1.5s", "nan"
         // and "inf" do not.
         if (v.empty() || *end != '\0' || !(seconds >= 0 && seconds <= 3600)) {
           return "--settle takes seconds from 0 to 3600";
         }
         o.SettleSeconds = seconds;
         return "";
       }},
      {"--rescan", true,
       [&](const std::string& v) -> std::string {
         // At most five digits caps the value at 99999, within int, before the 1 to 86400 check.
         const bool digits =
             !v.empty() && v.size() <= 5 &&
             std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
         const int seconds = digits ? std::stoi(v) : 0;
         if (seconds < 1 || seconds > 86400) return "--rescan takes seconds from 1 to 86400";
         o.RescanSeconds = seconds;
         return "";
       }},
      {"--help", false,
       [&](const std::string&) {
         o.Help = true;
         return std::string();
       }},
      {"--version", false,
       [&](const std::string&) {
         o.Version = true;
         return std::string();
       }},
  };

  bool onlyOperands = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // An argument not starting with '-', one shorter than two characters (so "-" and ""), or
    // anything after "--" is the FOLDER operand; a second operand is an error.
    if (onlyOperands || arg.size() < 2 || arg[0] != '-' || arg == "-") {
      // Options, unlike FOLDER, may repeat: a later value simply overwrites the earlier one.
      if (!o.Folder.empty()) {
        result.Error = "only one FOLDER may be given";
        return result;
      }
      o.Folder = arg;
      continue;
    }
    if (arg == "--") {
      onlyOperands = true;
      continue;
    }
    std::optional<std::string> inlineValue;
    // The split is at the first '=', so "--into=a=b" gives the option "--into" and the value
    // "a=b". An empty value after '=' still counts as given.
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
    }
    const Option* match = nullptr;
    for (const auto& option : table) {
      // Exact compare, so "--form" never matches "--formats".
      if (arg == option.name) match = &option;
    }
    if (match == nullptr) {
      result.Error = "unknown option " + arg;
      return result;
    }
    std::string value;
    if (match->takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it is, so "--into --quiet" sets the directory to
        // "--quiet".
        value = args[++i];
      } else {
        result.Error = arg + " needs a value";
        return result;
      }
    } else if (inlineValue) {
      // Even "--quiet=" with nothing after the '=' is refused.
      result.Error = arg + " takes no value";
      return result;
    }
    if (std::string error = match->handle(value); !error.empty()) {
      result.Error = error;
      return result;
    }
  }
  // With --help or --version the folder and conflict checks are skipped, so "--help" needs no
  // FOLDER.
  if (o.Help || o.Version) return result;
  // Only the first failing check is reported, in this order.
  if (o.Folder.empty())
    result.Error = "no FOLDER given";
  else if (o.SettingsFile && o.NoSettings)
    result.Error = "--settings and --no-settings exclude each other";
  else if (o.ConsolidatedFile && (o.PerFolder || o.IntoDirectory))
    result.Error = "--consolidated excludes --per-folder and --into";
  else if (o.Watch && o.List)
    result.Error = "--watch excludes --list";
  else if (o.DryRun && (o.List || o.Watch))
    result.Error = "--dry-run excludes --list and --watch";
  return result;
}

void ApplyCliOptions(const CliOptions& cli, Options& options) {
  // Each optional or flag is copied only when the command line set it.
  if (cli.Formats) options.FormatFlags = *cli.Formats;
  if (cli.Form) SetExtendedMode(options, *cli.Form);
  if (cli.Fields) options.FieldOrder = *cli.Fields;
  if (cli.Path) options.PathMode = *cli.Path;
  if (cli.ProperCase) options.ProperCase = true;
  if (cli.Utf8Names) options.Utf8Names = true;
  if (cli.OrderByTags) options.OrderByTags = *cli.OrderByTags;
  if (cli.NoCache) options.TrackCache = false;
  if (cli.Prune) options.Prune = true;
  if (cli.RelativeTo) options.RelativeTo = *cli.RelativeTo;
  if (cli.MergeDiscs) options.MergeDiscs = true;
  if (cli.Separator) options.Separator = *cli.Separator;
  // Order matters here: consolidation is switched on first, and --per-folder or --into below
  // switch it off again.
  if (cli.ConsolidatedFile) {
    options.Consolidated = true;
    options.ConsolidatedFileName = *cli.ConsolidatedFile;
  }
  if (cli.PerFolder) options.Consolidated = false;
  if (cli.IntoDirectory) {
    options.Consolidated = false;
    options.StoreInDirectory = true;
    options.PlaylistDirectory = *cli.IntoDirectory;
  } else if (cli.PerFolder) {
    options.StoreInDirectory = false;
  }
}

}  // namespace ondrill
