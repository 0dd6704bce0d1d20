/*
 * Builds the text a finished run shows: each non-empty list of the report becomes a heading
 * followed by its lines, sections are separated by a blank line, and an empty report gives an
 * empty string.
 */
#include "ui/run_notice.h"

#include <algorithm>
#include <vector>

namespace ondrill {
namespace {

void AddSection(std::string& text, const char* heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  if (!text.empty()) text += "\n\n";
  text += heading;
  const size_t shown = std::min(lines.size(), kNoticeLines);
  for (size_t i = 0; i < shown; ++i) text += "\n" + lines[i];
  // With 25 lines and kNoticeLines 20, the first 20 are shown, followed by "... and 5 more".
  if (shown < lines.size()) text += "\n... and " + std::to_string(lines.size() - shown) + " more";
}

}  // namespace

std::string RunNoticeText(const TRunReport& report) {
  std::string text;
  AddSection(text, "Written without their ID3v2 tag:", report.TagErrors);
  AddSection(text, "Left out:", report.Skipped);
  AddSection(text, "Renamed for the medium:", report.Renamed);
  AddSection(text, "Stale playlists removed:", report.Removed);
  AddSection(text, "Track cache:", report.CacheNotes);
  return text;
}

}  // namespace ondrill
