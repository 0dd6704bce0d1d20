#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace ondrill {

// What the command line asked for; unset fields keep the settings' values.
struct CliOptions {
  std::string Folder;
  std::optional<TFormatFlags> Formats;
  std::optional<TExtendedMode> Form;
  std::optional<TFieldOrder> Fields;
  std::optional<TPathMode> Path;
  bool ProperCase = false;
  bool Utf8Names = false;
  std::optional<bool> OrderByTags;
  std::optional<std::string> ConsolidatedFile;
  bool PerFolder = false;
  std::optional<std::string> IntoDirectory;
  std::optional<std::string> SettingsFile;
  bool NoSettings = false;
  int Jobs = 0;  // files read at a time by the extended runs; 0: the runs' default
  bool NoCache = false;
  bool Prune = false;
  std::optional<std::string> RelativeTo;
  bool MergeDiscs = false;
  std::optional<TSeparator> Separator;
  bool List = false;
  bool DryRun = false;
  bool Quiet = false;
  bool Watch = false;
  double SettleSeconds = 2;
  int RescanSeconds = 300;
  bool Help = false;
  bool Version = false;
};

struct CliParseResult {
  CliOptions Options;
  std::string Error;  // empty when the arguments are fine
};

CliParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

// Applies the command line's choices on top of loaded options.
void ApplyCliOptions(const CliOptions& cli, Options& options);

}  // namespace ondrill
