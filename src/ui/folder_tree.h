#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>
#include <memory>
#include <string>

class QAction;
class QMenu;

namespace ondrill {

class TFolderModel;

// The folder tree: folders only (no hidden ones) from the file-system root,
// kept up to date as folders come and go, renamed in place on the disk (F2 or
// the context menu's "Rename" only), no drag and drop. Long names scroll
// sideways; a folder found to hold no folders loses its expand arrow.
class TFolderTree : public QTreeView {
  Q_OBJECT
 public:
  explicit TFolderTree(QWidget* parent = nullptr);
  ~TFolderTree() override;

  // Full path of the selected folder; empty when nothing is selected.
  std::string SelectedPath() const;
  // Selects the folder and shows it; false when there is no such folder.
  bool SelectPath(const std::string& path);
  // The folder's row (its parents listed on the way); invalid when there is none.
  QModelIndex IndexOf(const std::string& path);

  // The context menu and its one item.
  QMenu* ContextMenu() const { return contextMenu_; }
  QAction* RenameAction() const { return renameAction_; }

 signals:
  // A rename in the tree that did not happen, and why.
  void RenameRefused(const QString& message);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Brings `index` into view, the tree scrolled to its left edge.
  void ScrollToSelected(const QModelIndex& index);

  std::unique_ptr<TFolderModel> model_;
  // The folder selected by path, scrolled into view again as its parents load.
  QPersistentModelIndex pendingScroll_;
  bool scrollQueued_ = false;
  QMenu* contextMenu_;  // owned by the view
  QAction* renameAction_;
  QPersistentModelIndex menuIndex_;  // the folder the menu was opened on
};

}  // namespace ondrill
