#include "ui/folder_tree.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

#include "ui/qt_text.h"

namespace ondrill {

TFolderTree::TFolderTree(QWidget* parent)
    : QTreeView(parent), model_(std::make_unique<QFileSystemModel>()) {
  model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  model_->setReadOnly(false);  // in-place rename goes to the disk
  model_->setRootPath(QDir::rootPath());
  setModel(model_.get());
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  setIndentation(19);
  setRootIsDecorated(false);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setDragEnabled(false);
  setAcceptDrops(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Never a click: the start folder is selected at start-up, and a click on
  // it would rename a real folder.
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  contextMenu_ = new QMenu(this);
  renameAction_ = contextMenu_->addAction("Rename");
  connect(renameAction_, &QAction::triggered, this, [this] {
    if (menuIndex_.isValid()) edit(menuIndex_);
  });
  setUniformRowHeights(true);
  expand(model_->index(QDir::rootPath()));
  // The model lists folders in the background; rows above the selection
  // arrive later and push it out of view, so it is brought back each time.
  auto rescroll = [this] {
    if (!pendingScroll_.isValid() || scrollQueued_) return;
    scrollQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      scrollQueued_ = false;
      if (pendingScroll_.isValid()) scrollTo(pendingScroll_, QAbstractItemView::PositionAtCenter);
    });
  };
  connect(model_.get(), &QFileSystemModel::directoryLoaded, this, rescroll);
  connect(model_.get(), &QFileSystemModel::rowsInserted, this, rescroll);
  connect(model_.get(), &QFileSystemModel::layoutChanged, this, rescroll);
  connect(this, &QTreeView::clicked, this, [this] { pendingScroll_ = QPersistentModelIndex(); });
}

TFolderTree::~TFolderTree() {
  // The view must let go of the model before the model goes.
  setModel(nullptr);
}

std::string TFolderTree::SelectedPath() const {
  // The tree can hold a current folder that is not selected (focus gives it
  // the first row, a Ctrl+click deselects): that one was not chosen.
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !selectionModel()->isSelected(current)) return {};
  return ToText(QDir::toNativeSeparators(model_->filePath(current)));
}

void TFolderTree::contextMenuEvent(QContextMenuEvent* event) {
  // A click names its folder (viewport coordinates); the menu key the current one.
  const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
  const QModelIndex index = byMouse ? indexAt(event->pos()) : currentIndex();
  if (!index.isValid()) return;
  setCurrentIndex(index);
  menuIndex_ = index;
  contextMenu_->popup(byMouse ? event->globalPos()
                              : viewport()->mapToGlobal(visualRect(index).center()));
}

bool TFolderTree::SelectPath(const std::string& path) {
  const QFileInfo info(ToQString(path));
  if (path.empty() || !info.isDir()) return false;
  const QModelIndex index = model_->index(info.absoluteFilePath());
  if (!index.isValid()) return false;
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
    expand(parent);
  }
  setCurrentIndex(index);
  scrollTo(index, QAbstractItemView::PositionAtCenter);
  pendingScroll_ = index;
  return true;
}

}  // namespace ondrill
