/*
 * Fills a tree view with the drives and, lazily, the visible folders below them. Each item's full
 * path is kept in nodes_, whose index is the item's lParam. Fill lists a folder the first time it
 * is expanded or walked through by ItemOf. Each child is probed for a first subfolder, so it gets
 * an expand button only when it has one. ItemOf and SelectPath turn a path back into an item by
 * matching the drive and then each name, ignoring case.
 */
#include "win32/folder_tree.h"

#include <algorithm>

#include "platform/system_message_win32.h"
#include "win32/wide_text.h"

namespace ondrill {
namespace {

// Only folders without the hidden attribute count; the . and .. entries are skipped.
bool IsShownFolder(const WIN32_FIND_DATAW& data) {
  const std::wstring_view name = data.cFileName;
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) == 0 && name != L"." && name != L"..";
}

std::string WithSeparator(const std::string& path) {
  // Adds a backslash unless one already ends the path: "C:\" stays, "C:\Music" becomes
  // "C:\Music\", and an empty path becomes a lone backslash.
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

struct TListing {
  std::vector<std::string> Names;
  std::string Unreadable;  // why it could not be listed
};

// The folders of `path`, sorted by name; `firstOnly`: stop at the first.
TListing Subfolders(const std::string& path, bool firstOnly) {
  TListing listing;
  WIN32_FIND_DATAW data;
  // The pattern is the folder plus "*", so every entry comes back and is filtered here.
  const HANDLE find = ::FindFirstFileW(Wide(WithSeparator(path) + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // An empty folder is not an error; only other codes leave a reason in Unreadable.
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_NO_MORE_FILES) {
      listing.Unreadable = SystemMessage(code);
    }
    return listing;
  }
  do {
    if (!IsShownFolder(data)) continue;
    listing.Names.push_back(Narrow(data.cFileName));
    // With firstOnly, one name is enough to tell whether the folder has any.
    if (firstOnly) break;
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  // Sorted ignoring case, the same comparison SameName uses.
  std::sort(listing.Names.begin(), listing.Names.end(),
            [](const std::string& a, const std::string& b) {
              return ::lstrcmpiW(Wide(a).c_str(), Wide(b).c_str()) < 0;
            });
  return listing;
}

bool SameName(const std::string& a, const std::string& b) {
  return ::lstrcmpiW(Wide(a).c_str(), Wide(b).c_str()) == 0;
}

}  // namespace

void TFolderTree::Attach(HWND tree) {
  tree_ = tree;
  // Asked with size 0, the call returns the room the list needs. After the resize, the string's
  // own terminator ends the list, so the loop below stops at an empty name.
  std::wstring drives(::GetLogicalDriveStringsW(0, nullptr) + 1, L'\0');
  drives.resize(::GetLogicalDriveStringsW(static_cast<DWORD>(drives.size()), drives.data()));
  // Steps past each name and its null: "C:\", then "D:\", until the empty name.
  for (const wchar_t* drive = drives.c_str(); *drive != L'\0'; drive += wcslen(drive) + 1) {
    const std::string root = Narrow(drive);  // "C:\"
    // A drive is not listed before it is opened: a slow or empty one keeps its button.
    Insert(TVI_ROOT, root.substr(0, 2), root, true);
  }
}

HTREEITEM TFolderTree::Insert(HTREEITEM parent, const std::string& name, const std::string& path,
                              bool hasFolders) {
  // The node is pushed first, so its index becomes the item's lParam. nodes_ only grows, so every
  // item keeps its index.
  nodes_.push_back({path});
  const std::wstring text = Wide(name);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.lParam = static_cast<LPARAM>(nodes_.size() - 1);
  // cChildren 1 shows an expand button before any child exists; Fill takes it away if none turns
  // up.
  insert.item.cChildren = hasFolders ? 1 : 0;
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void TFolderTree::Fill(HTREEITEM item) {
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  // An item the control does not know leaves the tree as it is.
  if (!::SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return;
  const size_t index = static_cast<size_t>(data.lParam);
  // Each folder is listed once; later expansions reuse its items.
  if (nodes_[index].Listed) return;
  nodes_[index].Listed = true;
  // Copied rather than referenced, because Insert below pushes to nodes_ and may move its
  // elements.
  const std::string path = nodes_[index].Path;
  const TListing listing = Subfolders(path, false);
  for (const std::string& name : listing.Names) {
    const std::string child = WithSeparator(path) + name;
    // A child gets a button only if one subfolder is found in it, so a child that cannot be read
    // gets none.
    Insert(item, name, child, !Subfolders(child, true).Names.empty());
  }
  if (!listing.Names.empty()) return;
  // No folders: no button. One that cannot be read says so.
  TVITEMW update{};
  update.mask = TVIF_CHILDREN;
  update.hItem = item;
  update.cChildren = 0;
  std::wstring text;
  if (!listing.Unreadable.empty()) {
    // The item's own text is read back, up to MAX_PATH characters, to build "Name (cannot be
    // read)".
    std::wstring name(MAX_PATH, L'\0');
    TVITEMW named{};
    named.mask = TVIF_TEXT;
    named.hItem = item;
    named.pszText = name.data();
    named.cchTextMax = MAX_PATH;
    ::SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&named));
    text = std::wstring(name.c_str()) + L" (cannot be read)";
    update.mask |= TVIF_TEXT;
    update.pszText = text.data();
  }
  ::SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&update));
}

std::string TFolderTree::PathOf(HTREEITEM item) const {
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  // A null item, or one the control does not know, gives an empty path.
  if (item == nullptr || !::SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) {
    return {};
  }
  return nodes_[static_cast<size_t>(data.lParam)].Path;
}

std::string TFolderTree::SelectedPath() const {
  return PathOf(TreeView_GetSelection(tree_));
}

HTREEITEM TFolderTree::ItemOf(const std::string& path) {
  // Only drive-letter paths such as "C:..." can have an item.
  if (path.size() < 2 || path[1] != ':') return nullptr;
  // The drive, then each folder of the path in turn.
  std::vector<std::string> parts;
  // Folder names start after "C:\". Empty parts are skipped, so "C:\Music\\Rock\" gives Music and
  // Rock, and "C:" alone gives the drive item.
  size_t start = 3;
  while (start < path.size()) {
    // With no further backslash, the part runs to the end of the path.
    const size_t end = std::min(path.find('\\', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  HTREEITEM item = TreeView_GetRoot(tree_);
  // Drives are matched by their first two characters, "C:", ignoring case.
  while (item != nullptr && !SameName(PathOf(item).substr(0, 2), path.substr(0, 2))) {
    item = TreeView_GetNextSibling(tree_, item);
  }
  for (const std::string& part : parts) {
    if (item == nullptr) return nullptr;
    // Each folder on the way is listed first, so its children exist to be searched.
    Fill(item);
    HTREEITEM child = TreeView_GetChild(tree_, item);
    while (child != nullptr) {
      const std::string childPath = PathOf(child);
      // A child's name is the part of its path after the last backslash.
      if (SameName(childPath.substr(childPath.rfind('\\') + 1), part)) break;
      child = TreeView_GetNextSibling(tree_, child);
    }
    // No matching child leaves item null, which the next round or the return passes on.
    item = child;
  }
  return item;
}

bool TFolderTree::SelectPath(const std::string& path) {
  const HTREEITEM item = ItemOf(path);
  if (item == nullptr) return false;
  TreeView_SelectItem(tree_, item);
  // The tree view opens the item's parents when it scrolls the item into view.
  TreeView_EnsureVisible(tree_, item);
  return true;
}

bool TFolderTree::OnNotify(NMHDR& header, LRESULT& result) {
  // Only expanding notices from this tree are handled; the rest go back to the caller.
  if (header.hwndFrom != tree_ || header.code != TVN_ITEMEXPANDINGW) return false;
  const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
  // Listing happens as the item opens, before the control shows its children; collapsing lists
  // nothing.
  if ((change.action & TVE_EXPAND) != 0) Fill(change.itemNew.hItem);
  // FALSE lets the expansion go ahead.
  result = FALSE;
  return true;
}

}  // namespace ondrill
