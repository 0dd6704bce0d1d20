/*
 * Builds playlists as line lists from the options' form, field order and tag-order flag. Add
 * either writes an entry at once or, with tag order, holds it until the found path's folder
 * differs from the last one, when FlushFolder sorts and writes the held entries. Finish flushes,
 * appends the trailer with the entry count, hands back the lines and starts the next list with a
 * fresh header.
 */
#include "playlist/playlist_lines.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/int_parse.h"
#include "platform/path_helpers.h"
#include "playlist/entry_format.h"

namespace ondrill {
namespace {

// A disc or track number as tags give it ("3/12" is 3); 0 for what is no
// number above 0.
int32_t TagNumber(const std::string& text) {
  std::string_view number = TrimControls(text);
  number = number.substr(0, number.find('/'));
  return std::max(ParseInt32Or(number, 0), 0);
}

std::pair<int64_t, int64_t> OrderKey(const TrackInfo& info) {
  // 2^40 is above any int32, so entries without a disc or track number sort after every numbered
  // one.
  constexpr int64_t kNone = int64_t{1} << 40;
  const int32_t disc = TagNumber(info.Disc);
  const int32_t track = TagNumber(info.Track);
  return {disc > 0 ? disc : kNone, track > 0 ? track : kNone};
}

}  // namespace

TPlaylistLines::TPlaylistLines(const Options& options)
    : form_(options.ExtendedMode), order_(options.FieldOrder), byTags_(options.OrderByTags) {
  AddHeaderLines(lines_, form_);
}

void TPlaylistLines::Add(std::string_view foundPath, const std::string& entryPath,
                         const TrackInfo& info) {
  if (!byTags_) {
    AddEntryLines(lines_, form_, order_, entryPath, ++count_, info);
    return;
  }
  std::string folder = DirectoryPart(foundPath);
  // Only consecutive entries of one folder are sorted together; a folder met again later starts a
  // new group.
  if (folder != pendingFolder_) FlushFolder();
  pendingFolder_ = std::move(folder);
  pending_.push_back({entryPath, info, OrderKey(info), BareFileName(foundPath)});
}

TLineList TPlaylistLines::Finish() {
  FlushFolder();
  AddTrailerLines(lines_, form_, count_);
  TLineList lines = std::move(lines_);
  lines_.clear();
  count_ = 0;
  AddHeaderLines(lines_, form_);
  return lines;
}

void TPlaylistLines::FlushFolder() {
  std::stable_sort(pending_.begin(), pending_.end(), [](const TPending& a, const TPending& b) {
    return a.Key != b.Key ? a.Key < b.Key : NameOrderLess(a.Name, b.Name);
  });
  for (const TPending& entry : pending_) {
    AddEntryLines(lines_, form_, order_, entry.EntryPath, ++count_, entry.Info);
  }
  pending_.clear();
}

}  // namespace ondrill
