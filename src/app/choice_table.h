#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "app/options.h"

namespace ondrill {

// The words of one value of a choice: in the settings file and in
// ondrill-cli's options. The first row of a table is the default.
template <typename Value>
struct TChoiceWords {
  Value Choice;
  const char* SettingsWord;
  const char* CliWord;
};

template <typename Value, size_t N>
using TChoiceTable = std::array<TChoiceWords<Value>, N>;

// The form of the playlists: "mode" under [extended], --form.
inline constexpr TChoiceTable<TExtendedMode, 4> kForms = {{
    {TExtendedMode::emNone, "none", "plain"},
    {TExtendedMode::emM3u, "m3u", "m3u"},
    {TExtendedMode::emPls, "pls", "pls"},
    {TExtendedMode::emXspf, "xspf", "xspf"},
}};

// The entries' paths: "path" under [extended], --path.
inline constexpr TChoiceTable<TPathMode, 4> kPathModes = {{
    {TPathMode::pmNone, "none", "full"},
    {TPathMode::pmCut, "cut", "cut"},
    {TPathMode::pmRemove, "remove", "remove"},
    {TPathMode::pmRelative, "relative", "relative"},
}};

// A folder's entries by name or by disc and track (OrderByTags): "order"
// under [extended], --order.
inline constexpr TChoiceTable<bool, 2> kEntryOrders = {{
    {false, "name", "name"},
    {true, "tags", "tags"},
}};

// The separator in entry paths: "separator" under [extended], --separator.
inline constexpr TChoiceTable<TSeparator, 3> kSeparators = {{
    {TSeparator::spNative, "native", "native"},
    {TSeparator::spSlash, "slash", "slash"},
    {TSeparator::spBackslash, "backslash", "backslash"},
}};

template <typename Value, size_t N>
constexpr const char* SettingsWordOf(const TChoiceTable<Value, N>& table, Value choice) {
  for (const auto& row : table) {
    if (row.Choice == choice) return row.SettingsWord;
  }
  return table[0].SettingsWord;
}

// Exact and case-sensitive; any other word is the default.
template <typename Value, size_t N>
constexpr Value ChoiceOfSettingsWord(const TChoiceTable<Value, N>& table, std::string_view word) {
  for (const auto& row : table) {
    if (word == row.SettingsWord) return row.Choice;
  }
  return table[0].Choice;
}

}  // namespace ondrill
