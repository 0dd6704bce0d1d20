/*
 * Each event override first records what the event says into report_, then passes the same call to
 * next_. The next observer therefore runs only after the report already holds the event. Events
 * that carry nothing for the report are only passed on.
 */
#include "front/run_report.h"

#include <algorithm>

#include "front/event_texts.h"

namespace ondrill {

void TRunCollector::PlaylistBytes(std::string_view bytes, std::string_view lineEnding) {
  if (keepLines_) {
    report_.Lines.clear();
    // Only the last playlist's lines are kept. Splitting "a\r\nb\r\n" on "\r\n" gives "a" and "b";
    // a final line ending adds no empty line.
    for (size_t start = 0; start < bytes.size();) {
      const size_t end = std::min(bytes.find(lineEnding, start), bytes.size());
      report_.Lines.emplace_back(bytes.substr(start, end - start));
      start = end + lineEnding.size();
    }
  }
  next_.PlaylistBytes(bytes, lineEnding);
}

void TRunCollector::PlaylistWritten(const std::string& name) {
  report_.Written.push_back(name);
  next_.PlaylistWritten(name);
}

void TRunCollector::PlaylistRenamed(const std::string& asked, const std::string& written) {
  report_.Renamed.push_back(RenamedText(asked, written));
  next_.PlaylistRenamed(asked, written);
}

void TRunCollector::PlaylistUnchanged(const std::string& name) {
  // Unchanged playlists go into Written too, so Unchanged is a subset of Written.
  report_.Written.push_back(name);
  report_.Unchanged.push_back(name);
  next_.PlaylistUnchanged(name);
}

void TRunCollector::PlaylistRemoved(const std::string& name) {
  report_.Removed.push_back(name);
  next_.PlaylistRemoved(name);
}

void TRunCollector::CacheNote(const std::string& message) {
  report_.CacheNotes.push_back(message);
  next_.CacheNote(message);
}

void TRunCollector::TagSkipped(const std::string& file, const std::string& message) {
  report_.TagErrors.push_back(file + ": " + message);
  next_.TagSkipped(file, message);
}

void TRunCollector::LeftOut(TLeftOut why, const std::string& path) {
  report_.Skipped.push_back(LeftOutText(why, path));
  next_.LeftOut(why, path);
}

void TRunCollector::KeptFullPaths(const std::string& name, size_t count) {
  report_.FullPaths.push_back(KeptFullPathsText(name, count));
  next_.KeptFullPaths(name, count);
}

void TRunCollector::PlaylistFailed(const std::string& name, const std::string& message) {
  report_.Failed.push_back(message);
  // FailedNames[i] is the name whose message is Failed[i].
  report_.FailedNames.push_back(name);
  next_.PlaylistFailed(name, message);
}

void TRunCollector::RunFailed(const std::string& message) {
  // A later failure replaces the message of an earlier one.
  report_.Error = message;
  next_.RunFailed(message);
}

void TRunCollector::RunEnded(bool halted) {
  report_.Halted = halted;
  next_.RunEnded(halted);
}

}  // namespace ondrill
