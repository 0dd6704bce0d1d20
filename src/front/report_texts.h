#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "front/run_report.h"

namespace ondrill {

// One list of a run's report as both front ends tell it: the window under a
// heading in its notice, ondrill-cli as a line per item on standard error.
struct TReportSection {
  std::vector<std::string> TRunReport::*Items;
  const char* Heading;  // of the window's notice
  std::string (*CliLine)(
      const std::string& item);  // ondrill-cli's line, after "ondrill-cli: " where it warns
};

// The sections in the order the window's notice lists them.
const std::array<TReportSection, 7>& ReportSections();
// The section of `items`, one of TRunReport's lists.
const TReportSection& ReportSectionOf(std::vector<std::string> TRunReport::*items);

// What a finished run tells the user in the window: each section's items
// under its heading, each list cut after kNoticeLines lines. Empty when
// there is nothing to tell.
inline constexpr size_t kNoticeLines = 20;
std::string RunNoticeText(const TRunReport& report);
// What a search tells the user of the folders it could not read, each line
// as CannotReadFolderText made it.
std::string UnreadableNoticeText(const std::vector<std::string>& folders);

}  // namespace ondrill
