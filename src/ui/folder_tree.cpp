#include "ui/folder_tree.h"

#include <QAbstractFileIconProvider>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <functional>

#include "ui/qt_text.h"

namespace ondrill {

namespace {

// The model looks up an icon and a type for every entry of a folder it lists,
// files included, and lists a watched folder anew at each change: for files,
// which the tree never shows, the look-ups by name and content cost most of
// the time of a busy folder. Folders get the one folder icon.
class TFolderIcons : public QAbstractFileIconProvider {
 public:
  TFolderIcons() : folder_(QAbstractFileIconProvider::icon(Folder)) {}
  using QAbstractFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return QAbstractFileIconProvider::icon(info);
    return info.isDir() ? folder_ : QIcon();
  }
  QString type(const QFileInfo& info) const override { return info.isDir() ? "Folder" : QString(); }

 private:
  QIcon folder_;
};

// The model's lister thread uses the icons until the model has stopped it:
// as a first base they outlive the model.
struct TFolderIconsHolder {
  TFolderIcons Icons;
};

}  // namespace

// Folders only; a folder listed with no folders in it says it has no children,
// and a rename onto a name that exists is refused with a reason.
class TFolderModel : private TFolderIconsHolder, public QFileSystemModel {
 public:
  explicit TFolderModel(std::function<void(const QString&)> refused)
      : refused_(std::move(refused)) {
    setIconProvider(&Icons);
    setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    // The view asked for an arrow before the folder was listed; once it is, say again.
    connect(this, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
      listed_.insert(path);
      const QModelIndex folder = index(path);
      if (folder.isValid() && rowCount(folder) == 0) emit dataChanged(folder, folder);
    });
  }

  bool hasChildren(const QModelIndex& parent) const override {
    // Until its listing is in, a folder may have folders: the arrow stays.
    if (parent.isValid() && listed_.contains(filePath(parent))) return rowCount(parent) > 0;
    return QFileSystemModel::hasChildren(parent);
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || index.column() != 0) {
      return QFileSystemModel::setData(index, value, role);
    }
    const QString oldName = fileName(index);
    const QString newName = value.toString();
    if (newName == oldName) return true;
    const QDir parent = QFileInfo(filePath(index)).absoluteDir();
    const QFileInfo target(parent.filePath(newName));
    const QString shown = QDir::toNativeSeparators(parent.path());
    // One folder under two spellings (a case change on FAT) is not another folder.
    const bool sameFolder = target.exists() && target.canonicalFilePath() ==
                                                   QFileInfo(filePath(index)).canonicalFilePath();
    if ((target.exists() || target.isSymLink()) && !sameFolder && !newName.contains('/')) {
      refused_(QString("\"%1\" cannot be renamed: \"%2\" already exists in %3")
                   .arg(oldName, newName, shown));
      return false;
    }
    if (!QFileSystemModel::setData(index, value, role)) {
      refused_(QString("\"%1\" in %2 cannot be renamed to \"%3\"").arg(oldName, shown, newName));
      return false;
    }
    return true;
  }

 private:
  std::function<void(const QString&)> refused_;
  QSet<QString> listed_;  // folders whose listing has come in
};

TFolderTree::TFolderTree(QWidget* parent)
    : QTreeView(parent), model_(std::make_unique<TFolderModel>([this](const QString& message) {
        // Queued: the message waits until the editor has closed.
        QTimer::singleShot(0, this, [this, message] { emit RenameRefused(message); });
      })) {
  model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  model_->setReadOnly(false);  // in-place rename goes to the disk
  model_->setRootPath(QDir::rootPath());
  setModel(model_.get());
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  // The one column is as wide as its longest name shown: long names scroll sideways.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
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
