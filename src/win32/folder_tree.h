#pragma once

// Before the other system headers, which take its types.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace ondrill {

// The folder tree over a tree view control: the drives, and below each the
// folders (no hidden ones), listed when first expanded. A folder without
// folders has no expand button; one that cannot be read says so.
class TFolderTree {
 public:
  // Binds the control and lists the drives.
  void Attach(HWND tree);
  HWND Handle() const { return tree_; }

  // Full path of the selected folder; empty when nothing is selected.
  std::string SelectedPath() const;
  // Selects the folder, its parents expanded, and shows it; false when there is no such folder.
  bool SelectPath(const std::string& path);
  // The item of a folder, its parents listed on the way; null when there is none.
  HTREEITEM ItemOf(const std::string& path);
  std::string PathOf(HTREEITEM item) const;

  // The tree's notifications; true when handled.
  bool OnNotify(NMHDR& header, LRESULT& result);

 private:
  HTREEITEM Insert(HTREEITEM parent, const std::string& name, const std::string& path,
                   bool hasFolders);
  // Lists the folders of `item` once.
  void Fill(HTREEITEM item);

  struct TNode {
    std::string Path;
    bool Listed = false;
  };
  HWND tree_ = nullptr;
  std::vector<TNode> nodes_;  // an item's lParam is its index here
};

}  // namespace ondrill
