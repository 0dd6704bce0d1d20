#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"

namespace ondrill {

// A found file's listed text from the root of its medium, as the cut path
// mode lists it: the drive letter cut on Windows; on Linux the mount point of
// the file system that holds the file's folder cut, the leading "/" kept (on
// the root file system it stays as it is). `listed` is the text the search
// listed (proper-cased, the same length as the path), `found` where the file
// lies. Files come folder by folder: the mount point is found once per folder.
class TMediumCut {
 public:
  std::string Of(std::string_view listed, std::string_view found);

 private:
  bool known_ = false;
  std::string folder_;      // the found folder of the last file
  std::string mountPoint_;  // and the mount point that holds it
};

// The text a found file is listed by under `mode`: cut from the root of its
// medium with cut, as the search listed it otherwise.
std::string ListedUnder(TPathMode mode, std::string_view listed, std::string_view found,
                        TMediumCut& cut);

// The path a playlist line gets for a found file, for every path mode: the
// bare file name with "remove"; with "relative" the path from the folder that
// holds the playlist (`playlistFolder`, absolute) to the file, its parts as
// listed, or the listed text where no such path is sure to name the file
// (another drive, a ".." part, links that lead elsewhere); with "cut" the
// path from the root of the file's medium (TMediumCut); otherwise the path
// as listed. `listed` is the entry's text as the run holds it, `found` where
// the file lies.
// `check`, kept from entry to entry of a run, spares the disk: entries come
// folder by folder, and whether going up reaches the found folder, or where
// the medium's root is, is asked once per folder.
struct TFolderCheck {
  std::string Reached;  // the folder the relative path leads to
  std::string Found;    // the folder the file was found in
  bool Same = false;
  TMediumCut Medium;
};
std::string EntryPath(const Options& options, const std::string& listed, std::string_view found,
                      const std::string& playlistFolder, TFolderCheck* check = nullptr);

// The path of a found file from `root` (absolute; a music server's music
// folder), its parts as listed, without a leading separator; nothing when
// the file does not lie below `root`.
std::optional<std::string> PathBelow(std::string_view root, const std::string& listed,
                                     std::string_view found);

// `path` with the host's separators written as `separator` says.
std::string WithSeparator(std::string path, TSeparator separator);

// Whether a path text is absolute for the host: "/..." on Linux; "X:\...",
// "\..." or "\\server\..." on Windows.
bool IsAbsolutePath(std::string_view path);

}  // namespace ondrill
