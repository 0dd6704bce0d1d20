/*
 * Pairs each list of a TRunReport with its window heading and its command-line line maker in one
 * table, so both front ends walk the lists in the same order. The window's notice joins the
 * non-empty lists as headed blocks, each capped at kNoticeLines.
 */
#include "front/report_texts.h"

#include <algorithm>

#include "front/event_texts.h"

namespace ondrill {
namespace {

std::string AsItIs(const std::string& item) {
  // For lists whose items are already finished texts.
  return item;
}

void AddSection(std::string& text, const char* heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // A blank line separates blocks; the first has none before it.
  if (!text.empty()) text += "\n\n";
  text += heading;
  const size_t shown = std::min(lines.size(), kNoticeLines);
  for (size_t i = 0; i < shown; ++i) text += "\n" + lines[i];
  // With 25 items: 20 lines, then "... and 5 more".
  if (shown < lines.size()) text += "\n... and " + std::to_string(lines.size() - shown) + " more";
}

const std::array<TReportSection, 7> kSections = {{
    {&TRunReport::Failed, "Could not be written:", AsItIs},
    {&TRunReport::TagErrors, "Written without their ID3v2 tag:", TagSkippedText},
    {&TRunReport::Skipped, "Left out:", AsItIs},
    {&TRunReport::Renamed, "Renamed for the medium:", AsItIs},
    {&TRunReport::FullPaths, "Outside the music folder:", AsItIs},
    {&TRunReport::Removed, "Stale playlists removed:", PlaylistRemovedText},
    {&TRunReport::CacheNotes, "Track cache:", AsItIs},
}};

}  // namespace

const std::array<TReportSection, 7>& ReportSections() {
  return kSections;
}

const TReportSection& ReportSectionOf(std::vector<std::string> TRunReport::*items) {
  for (const TReportSection& section : kSections) {
    if (section.Items == items) return section;
  }
  // A list with no section of its own gets the first one, Failed.
  return kSections.front();
}

std::string RunNoticeText(const TRunReport& report) {
  std::string text;
  for (const TReportSection& section : kSections) {
    AddSection(text, section.Heading, report.*section.Items);
  }
  return text;
}

std::string UnreadableNoticeText(const std::vector<std::string>& folders) {
  std::string text;
  AddSection(text, "Not searched, these folders could not be read:", folders);
  return text;
}

}  // namespace ondrill
