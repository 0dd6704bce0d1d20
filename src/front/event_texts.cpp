/*
 * Builds every user-facing line the front ends print from counts, names and paths, keeping no
 * state of its own. Counts go through the local Playlists helper, which uses the singular only at
 * exactly one. Several texts are built from others: SearchingText and SearchEndedText wrap
 * MessageText, RunOutcomeText ends with FailedCountText, and StoppedText may reuse
 * WrittenCountText.
 */
#include "front/event_texts.h"

#include "platform/path_helpers.h"
#include "playlist/entry_format.h"

namespace ondrill {
namespace {

// Only a count of exactly 1 takes the singular: 0 gives "0 playlists", 1 gives "1 playlist".
std::string Playlists(size_t count) {
  return std::to_string(count) + (count == 1 ? " playlist" : " playlists");
}

}  // namespace

std::string CounterText(std::optional<int32_t> count) {
  // An empty optional gives the bare label; a count of 0 still prints "Total  Found: 0".
  return count ? "Total  Found: " + std::to_string(*count) : "Total  Found:";
}

std::string MessageText(const std::string& text) {
  return "Message: " + text;
}

std::string SearchingText(const std::string& folder) {
  return MessageText("Searching " + folder + "...");
}

std::string SearchEndedText(int32_t found) {
  // Only zero counts as nothing found; any other value, a negative one too, gives "Message:
  // Finished Search".
  return MessageText(found != 0 ? "Finished Search" : "No Files Found");
}

std::string HaltedText() {
  return "Halted By User";
}

std::string ProperCaseSkippedText() {
  return "Proper Case skipped where names are case-sensitive";
}

std::string CreatingText(const std::string& folder) {
  return "Creating " + folder;
}

std::string PlaylistStoredText(const std::string& name) {
  return "Playlist stored in " + name;
}

std::string WrittenCountText(size_t written, size_t unchanged) {
  return Playlists(written) + " written, " + std::to_string(unchanged) + " unchanged";
}

std::string FailedCountText(size_t failed) {
  // Starts with the comma so it can be appended straight after a count text.
  return failed == 0 ? std::string() : ", " + std::to_string(failed) + " could not be written";
}

std::string RunOutcomeText(size_t written, size_t unchanged, size_t failed) {
  std::string text = Playlists(written) + " written";
  // Unlike WrittenCountText, a zero unchanged count is dropped: (5, 0, 2) gives "5 playlists
  // written, 2 could not be written".
  if (unchanged != 0) text += ", " + std::to_string(unchanged) + " unchanged";
  return text + FailedCountText(failed);
}

std::string WritingText(const std::string& name) {
  return "Writing " + name;
}

std::string CannotReadFolderText(const std::string& folder, const std::string& reason) {
  return "Cannot read folder " + folder + ": " + reason;
}

std::string UnreadableFoldersText(size_t count) {
  return " (" + std::to_string(count) + (count == 1 ? " folder" : " folders") +
         " could not be read)";
}

std::string StoppedText(size_t written, size_t unchanged) {
  // (1, 0) gives "Stopped: 1 playlist written"; (4, 2) gives "Stopped: 4 playlists written, 2
  // unchanged".
  return "Stopped: " +
         (unchanged == 0 ? Playlists(written) + " written" : WrittenCountText(written, unchanged));
}

std::string TagSkippedText(const std::string& fileAndWhy) {
  return "ID3v2 tag not read, entry written without it: " + fileAndWhy;
}

std::string LeftOutText(TLeftOut why, const std::string& path) {
  switch (why) {
    case TLeftOut::lLineBreakInPath:
      return ShownInReport(path) + ": left out, the path holds a line break";
    case TLeftOut::lLineBreakInFolderName:
      return ShownInReport(path) + ": not written, the folder name holds a line break";
    case TLeftOut::lNone:
      break;
  }
  // lNone, and any value the switch does not name, give an empty text.
  return {};
}

std::string KeptFullPathsText(const std::string& name, size_t count) {
  return ShownInReport(name) + ": " + std::to_string(count) +
         (count == 1 ? " entry lies" : " entries lie") +
         " outside the music folder, written with the full path";
}

std::string RenamedText(const std::string& asked, const std::string& written) {
  return ShownInReport(asked) + " written as " + BareFileName(written);
}

std::string PlaylistRemovedText(const std::string& name) {
  return "Stale playlist removed: " + name;
}

}  // namespace ondrill
