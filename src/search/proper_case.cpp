/*
 * Builds the listed form of a found file's path, proper-casing each part only where its folder is
 * known to ignore case. Apply keeps the previous file's folder and its listed form, so files of
 * one folder rebuild nothing. ListedFolder builds a new folder part by part through Part, and Part
 * asks IgnoresCase only while its answer is undecided. IgnoresCase keeps decided answers by
 * device, so each device it can tell is probed once. On Backslash-style hosts Apply proper-cases
 * the whole text without probing.
 */
#include "search/proper_case.h"

#include "platform/directory.h"
#include "platform/path_helpers.h"
#include "platform/path_style.h"

namespace ondrill {

std::optional<bool> TProperCaser::IgnoresCase(const std::string& folder, const std::string& name) {
  const auto device = DeviceOf(folder);
  if (device) {
    if (const auto known = ignoresCase_.find(*device); known != ignoresCase_.end()) {
      return known->second;
    }
  }
  // The folder is probed only when its device cannot be told or has no answer yet; an undecided
  // result is not stored, so a later call probes again.
  const std::optional<bool> ignores = FolderIgnoresCase(folder, name);
  if (ignores && device) ignoresCase_[*device] = *ignores;
  return ignores;
}

std::string TProperCaser::Part(const std::string& folder, const std::string& name,
                               std::optional<bool>* decided) {
  std::string proper = MakeProperCase(name);
  // A name that proper-casing leaves unchanged needs no probe and never sets skipped_.
  if (proper == name) return proper;
  // A decision already in `decided` is reused; otherwise the fresh probe's decided result is
  // written back, so the other files of the same folder skip the probe.
  std::optional<bool> ignores = decided && *decided ? *decided : std::nullopt;
  // An empty folder is a relative path's first part, probed in the current directory.
  if (!ignores) ignores = IgnoresCase(folder.empty() ? std::string(".") : folder, name);
  if (decided && ignores) *decided = ignores;
  // Undecided (say two entries that differ only in case): the name keeps its case.
  if (ignores.value_or(false)) return proper;
  // Nothing resets skipped_: once set, it stays set for the caser's lifetime.
  skipped_ = true;
  return name;
}

// The folder as listed, decided part by part from the root of the path down.
std::string TProperCaser::ListedFolder(const std::string& folder) {
  std::string listed;
  std::string parent;
  size_t start = 0;
  // An absolute path keeps its leading separator in both strings, and names start after it.
  if (!folder.empty() && folder.front() == kHostSeparator) {
    listed = parent = std::string(1, kHostSeparator);
    start = 1;
  }
  while (start < folder.size()) {
    size_t end = folder.find(kHostSeparator, start);
    if (end == std::string::npos) end = folder.size();
    const std::string name = folder.substr(start, end - start);
    if (!name.empty()) {
      // Each name is judged against `parent` as found, not as listed, since a proper-cased folder
      // may name nothing where case matters.
      listed += Part(parent, name);
      parent += name;
    }
    if (end < folder.size()) {
      listed += kHostSeparator;
      parent += kHostSeparator;
    }
    start = end + 1;
  }
  return listed;
}

std::string TProperCaser::Apply(const std::string& listed, const std::string& found) {
  if (kHostPathStyle == PathStyle::Backslash) return MakeProperCase(listed);
  const size_t cut = LastSeparator(found);
  const std::string folder = found.substr(0, cut);
  // An empty listed folder also counts as unknown, so it is rebuilt and its decision cleared.
  if (folder != lastFolder_ || lastListedFolder_.empty()) {
    lastFolder_ = folder;
    lastListedFolder_ = ListedFolder(folder);
    lastIgnoresCase_.reset();
  }
  return lastListedFolder_ + Part(folder, found.substr(cut), &lastIgnoresCase_);
}

}  // namespace ondrill
