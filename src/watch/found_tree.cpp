#include "watch/found_tree.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "platform/path_helpers.h"
#include "platform/path_style.h"

namespace ondrill {
namespace {

// The folder of a found file, without its last separator.
std::string_view FolderOf(std::string_view path) {
  const size_t last = path.rfind(kHostSeparator);
  return last == std::string_view::npos ? std::string_view() : path.substr(0, last);
}

}  // namespace

bool WalkOrderLess(std::string_view a, std::string_view b) {
  // Name by name: the first that differs decides in listing order; a folder
  // comes before those below it, its files before theirs.
  for (;;) {
    if (a.empty() || b.empty()) return a.empty() && !b.empty();
    const size_t endA = std::min(a.find(kHostSeparator), a.size());
    const size_t endB = std::min(b.find(kHostSeparator), b.size());
    const std::string_view nameA = a.substr(0, endA);
    const std::string_view nameB = b.substr(0, endB);
    if (nameA != nameB) return NameOrderLess(nameA, nameB);
    a.remove_prefix(std::min(endA + 1, a.size()));
    b.remove_prefix(std::min(endB + 1, b.size()));
  }
}

std::vector<TFoundTree::TPlace> TFoundTree::Places(const TTreeChanges& changes) const {
  std::vector<TPlace> all;
  for (const auto& folder : changes.Subtrees) {
    if (IsWithin(folder, root_)) all.push_back({folder, true});
  }
  for (const auto& folder : changes.Folders) {
    if (IsWithin(folder, root_)) all.push_back({folder, false});
  }
  // In walk order a folder comes right before every folder below it; a
  // subtree before the same folder's own files.
  std::sort(all.begin(), all.end(), [](const TPlace& a, const TPlace& b) {
    if (a.Folder != b.Folder) return WalkOrderLess(a.Folder, b.Folder);
    return a.Subtree && !b.Subtree;
  });
  std::vector<TPlace> places;
  const TPlace* subtree = nullptr;
  for (const TPlace& place : all) {
    if (subtree != nullptr && IsWithin(place.Folder, subtree->Folder)) continue;
    if (!places.empty() && places.back().Folder == place.Folder) continue;
    places.push_back(place);
    if (place.Subtree) subtree = &place;
  }
  return places;
}

bool TFoundTree::Update(const Options& options, const TTreeChanges& changes, TMusicSearch& search,
                        TEngineEvents& events, const TStopToken& stop) {
  std::vector<TPlace> places;
  if (known_ && !changes.Whole) places = Places(changes);
  const bool whole = !known_ || changes.Whole ||
                     (!places.empty() && places.front().Subtree && places.front().Folder == root_);
  known_ = false;
  whole_ = whole;
  touched_.clear();
  othersKnown_ = changes.OthersKnown;
  others_ = std::unordered_set<std::string>(changes.Others.begin(), changes.Others.end());
  if (whole) {
    files_.clear();
    search.Run(options, root_, events, stop);
    if (search.Halted() || !search.Failure().empty()) return false;
    files_ = search.TakeFound();
    known_ = true;
    return true;
  }

  // What lies between the changed places is kept where it is (found by
  // halving: the list is in walk order); each place's files are those its
  // search finds now.
  TFileList::TSplice spliced(files_);
  size_t at = 0;
  const size_t count = files_.size();
  for (const TPlace& place : places) {
    size_t before = at;
    for (size_t end = count; before < end;) {
      const size_t middle = before + (end - before) / 2;
      if (WalkOrderLess(FolderOf(files_[middle].FoundPath), place.Folder)) {
        before = middle + 1;
      } else {
        end = middle;
      }
    }
    spliced.Keep(at, before);
    at = before;
    while (at < count && (place.Subtree ? IsWithin(FolderOf(files_[at].FoundPath), place.Folder)
                                        : FolderOf(files_[at].FoundPath) == place.Folder)) {
      ++at;
    }
    spliced.Drop(before, at);
    search.RunPart(options, root_, place.Folder, place.Subtree, events, stop);
    if (search.Halted() || !search.Failure().empty()) {
      files_.clear();
      return false;
    }
    for (const TFoundFile& file : search.Found()) spliced.Add(file);
  }
  spliced.Keep(at, count);
  spliced.Finish();
  touched_ = std::move(places);
  known_ = true;
  return true;
}

bool TFoundTree::Touched(std::string_view folder) const {
  if (whole_) return true;
  // The last place at or before it in walk order is the only one that can hold it.
  const auto after = std::upper_bound(
      touched_.begin(), touched_.end(), folder,
      [](std::string_view f, const TPlace& place) { return WalkOrderLess(f, place.Folder); });
  if (after == touched_.begin()) return false;
  const TPlace& place = *std::prev(after);
  return place.Subtree ? IsWithin(folder, place.Folder) : folder == place.Folder;
}

std::vector<std::string> TFoundTree::SearchedAgain() const {
  std::vector<std::string> folders;
  folders.reserve(touched_.size());
  for (const TPlace& place : touched_) folders.push_back(place.Folder);
  return folders;
}

bool TFoundTree::OtherFileMayHaveChanged(std::string_view path) const {
  const std::string_view folder = FolderOf(path);
  if (!othersKnown_ || !IsWithin(folder, root_)) return true;
  return others_.count(std::string(folder)) != 0;
}

}  // namespace ondrill
