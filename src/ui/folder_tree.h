#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>
#include <memory>
#include <string>

class QFileSystemModel;

namespace ondrill {

// The folder tree: folders only (no hidden ones) from the file-system root,
// renamed in place on the disk, no drag and drop.
class TFolderTree : public QTreeView {
  Q_OBJECT
 public:
  explicit TFolderTree(QWidget* parent = nullptr);
  ~TFolderTree() override;

  // Full path of the selected folder; empty when nothing is selected.
  std::string SelectedPath() const;
  // Selects the folder and shows it; false when there is no such folder.
  bool SelectPath(const std::string& path);

 private:
  std::unique_ptr<QFileSystemModel> model_;
  // The folder selected by path, scrolled into view again as its parents load.
  QPersistentModelIndex pendingScroll_;
  bool scrollQueued_ = false;
};

}  // namespace ondrill
