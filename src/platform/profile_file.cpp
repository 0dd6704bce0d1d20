/*
 * Reads and rewrites an INI file as a list of lines, each keeping its own line end. Load fills the
 * mutable lines_ cache once. ReadString scans that cache. WriteString edits a copy, hands it to
 * Store and adopts it only when the store succeeds. Lines that are neither section nor key lines
 * pass through untouched.
 */
#include "platform/profile_file.h"

#include <cstring>

#include "platform/ascii.h"
#include "platform/text_file.h"

namespace ondrill {
namespace {

// A carriage return left inside a line (CR CR LF, CR before blanks) counts as blank: a
// value cannot keep one through a rewrite, where it would end the line.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The name of a section line, or nothing when the line is not one.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const size_t close = line.find(']');
  // A section line without "]" takes the rest of the line as its name: "[Main" gives Main.
  if (close != std::string_view::npos) line = line.substr(0, close);
  return Trim(line);
}

// The key of a key line, or nothing (comments and lines without "=").
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  // Searching the untrimmed line finds the same "=" as the trimmed one would. A line starting with
  // "=" has an empty key.
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, eq));
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

void ProfileFile::Load() const {
  // The file is read once per object. A missing or unreadable file loads as no lines, so reads
  // return their fallbacks and a write starts from nothing.
  if (loaded_) return;
  loaded_ = true;
  lines_.clear();
  std::string contents;
  if (!ReadWholeFile(path_, contents)) return;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    size_t stop = end;
    // Only a CR right before the LF moves into the ending. "a=1\r\nb" gives ("a=1", "\r\n") and
    // ("b", ""), the last line having no end.
    if (end < contents.size() && stop > start && contents[stop - 1] == '\r') --stop;
    lines_.push_back({contents.substr(start, stop - start), contents.substr(stop, end + 1 - stop)});
    start = end + 1;
  }
}

std::optional<size_t> ProfileFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].Text);
    // The first section of that name wins; a repeated section later in the file is never read or
    // written.
    if (name && EqualsIgnoringAsciiCase(*name, section)) return i;
  }
  return std::nullopt;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  Load();
  const auto head = FindSection(section);
  if (!head) return std::string(fallback);
  for (size_t i = *head + 1; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i].Text;
    if (SectionName(line)) break;
    const auto name = KeyName(line);
    if (!name || !EqualsIgnoringAsciiCase(*name, key)) continue;
    // The value is everything after the first "=": in k = "a=b" it becomes a=b once the blanks and
    // quotes go.
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kMaxValueLength));
  }
  return std::string(fallback);
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  Load();
  // Edits go to a copy, so a failed Store leaves lines_ matching the file on disk.
  std::vector<Line> lines = lines_;
  Line entry;
  entry.Text.append(key).append("=").append(value);
  const auto head = FindSection(section);
  if (!head) {
    Line header;
    header.Text.append("[").append(section).append("]");
    lines.push_back(std::move(header));
    lines.push_back(std::move(entry));
  } else {
    size_t lastContent = *head;
    bool replaced = false;
    for (size_t i = *head + 1; i < lines.size(); ++i) {
      if (SectionName(lines[i].Text)) break;
      if (!Trim(lines[i].Text).empty()) lastContent = i;
      const auto name = KeyName(lines[i].Text);
      if (name && EqualsIgnoringAsciiCase(*name, key)) {
        // A replaced line keeps its old ending, and a last line without one gets CR LF.
        entry.Ending = lines[i].Ending.empty() ? "\r\n" : lines[i].Ending;
        lines[i] = std::move(entry);
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      // A new key goes after the section's last non-blank line, so blank lines before the next
      // section stay after it.
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), std::move(entry));
    }
  }
  // A last line without an end gets one when something follows it now.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].Ending.empty()) lines[i].Ending = "\r\n";
  }
  if (const int error = Store(lines)) {
    lastError_ = std::strerror(error);
    return false;
  }
  lastError_.clear();
  lines_ = std::move(lines);
  return true;
}

}  // namespace ondrill
