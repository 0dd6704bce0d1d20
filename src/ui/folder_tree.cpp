#include "ui/folder_tree.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QCollator>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "ui/qt_text.h"

namespace ondrill {

namespace {

// Sibling folders in the order a file manager shows them: letters before case,
// numbers by value.
bool NameLess(const QString& a, const QString& b) {
  static const QCollator collator = [] {
    QCollator c;
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  const int order = collator.compare(a, b);
  return order != 0 ? order < 0 : a < b;
}

// The folders in `path`, hidden ones aside, sorted. A folder's entry type is
// read from the listing itself; only links and file systems that do not tell
// cost a look at the entry, so a folder of many files is read quickly. Where
// the folder cannot be read, `why` gets the system's reason.
QStringList ReadSubfolders(const QString& path, QString* why = nullptr) {
  QStringList names;
  const QByteArray folder = QFile::encodeName(path);
  DIR* dir = ::opendir(folder.constData());
  if (dir == nullptr) {
    if (why != nullptr) *why = QString::fromLocal8Bit(std::strerror(errno));
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;  // ".", ".." and hidden folders
    bool isDir = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      const QByteArray full = folder + (folder.endsWith('/') ? "" : "/") + entry->d_name;
      isDir = ::stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (isDir) names << QFile::decodeName(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(), NameLess);
  return names;
}

}  // namespace

// The folders below the root, listed as the tree opens them. A listed folder
// is watched; its changes are taken a moment later, several as one, and only
// its folders are read again, so a busy folder of many files costs little.
// A folder listed with no folders in it has no expand arrow; a rename onto a
// name that exists is refused with a reason.
class TFolderModel : public QAbstractItemModel {
 public:
  explicit TFolderModel(std::function<void(const QString&)> refused)
      : refused_(std::move(refused)),
        folderIcon_(QFileIconProvider().icon(QAbstractFileIconProvider::Folder)) {
    root_.Listed = true;
    auto top = std::make_unique<TNode>();
    top->Name = "/";
    top->Parent = &root_;
    root_.Children.push_back(std::move(top));
    refresh_.setSingleShot(true);
    refresh_.setInterval(250);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &refresh_,
                     [this](const QString& path) {
                       changed_.insert(path);
                       if (!refresh_.isActive()) refresh_.start();
                     });
    QObject::connect(&refresh_, &QTimer::timeout, &watcher_, [this] { RefreshChanged(); });
  }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
    const TNode* node = NodeOf(parent);
    if (column != 0 || row < 0 || static_cast<size_t>(row) >= node->Children.size()) return {};
    return createIndex(row, 0, node->Children[static_cast<size_t>(row)].get());
  }
  QModelIndex parent(const QModelIndex& child) const override {
    if (!child.isValid()) return {};
    return IndexOf(NodeOf(child)->Parent);
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.column() > 0) return 0;
    const TNode* node = NodeOf(parent);
    return node->Listed ? static_cast<int>(node->Children.size()) : 0;
  }
  int columnCount(const QModelIndex& = {}) const override { return 1; }
  bool hasChildren(const QModelIndex& parent = {}) const override {
    // Until it is listed, a folder may hold folders: the arrow stays.
    const TNode* node = NodeOf(parent);
    return !node->Listed || !node->Children.empty();
  }
  bool canFetchMore(const QModelIndex& parent) const override { return !NodeOf(parent)->Listed; }
  void fetchMore(const QModelIndex& parent) override { List(NodeOf(parent)); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const TNode* node = NodeOf(index);
    // One that cannot be read says so, rather than losing its arrow without a word.
    if (role == Qt::DisplayRole && !node->Unreadable.isEmpty()) {
      return node->Name + " (cannot be read)";
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return node->Name;
    if (role == Qt::ToolTipRole && !node->Unreadable.isEmpty()) {
      return "Cannot read folder: " + node->Unreadable;
    }
    if (role == Qt::DecorationRole) return folderIcon_;
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return {};
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (NodeOf(index)->Parent != &root_) flags |= Qt::ItemIsEditable;
    return flags;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !index.isValid()) return false;
    TNode* node = NodeOf(index);
    const QString oldName = node->Name;
    const QString newName = value.toString();
    if (newName == oldName) return true;
    const QString folder = PathOf(node->Parent);
    const QString shown = QDir::toNativeSeparators(folder);
    if (newName.isEmpty() || newName.contains('/') || newName == "." || newName == "..") {
      refused_(
          QString("\"%1\" cannot be renamed to \"%2\": not a folder name").arg(oldName, newName));
      return false;
    }
    const QString from = PathOf(node);
    const QString to = QDir(folder).filePath(newName);
    const QFileInfo target(to);
    // One folder under two spellings (a case change on FAT) is not another folder.
    const bool sameFolder =
        target.exists() && target.canonicalFilePath() == QFileInfo(from).canonicalFilePath();
    if ((target.exists() || target.isSymLink()) && !sameFolder) {
      refused_(QString("\"%1\" cannot be renamed: \"%2\" already exists in %3")
                   .arg(oldName, newName, shown));
      return false;
    }
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
      refused_(QString("\"%1\" in %2 cannot be renamed to \"%3\": %4")
                   .arg(oldName, shown, newName, QString::fromLocal8Bit(std::strerror(errno))));
      return false;
    }
    Unwatch(node);
    node->Name = newName;
    Rewatch(node);
    emit dataChanged(index, index);
    Place(node);
    return true;
  }

  // The folder's full path; "/" for the top.
  QString FilePath(const QModelIndex& index) const {
    return index.isValid() ? PathOf(NodeOf(index)) : QString();
  }

  // The folder at an absolute path, its parents listed on the way; invalid
  // when there is none.
  QModelIndex IndexOfPath(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith('/')) return {};
    TNode* node = root_.Children.front().get();
    for (const QString& part : clean.split('/', Qt::SkipEmptyParts)) {
      const bool fresh = !node->Listed;
      if (fresh) List(node);
      TNode* next = Child(node, part);
      if (next == nullptr && !fresh) {
        // Made since the listing, its change not yet taken in.
        Refresh(node);
        next = Child(node, part);
      }
      if (next == nullptr) return {};
      node = next;
    }
    return IndexOf(node);
  }

 private:
  struct TNode {
    QString Name;
    TNode* Parent = nullptr;
    std::vector<std::unique_ptr<TNode>> Children;
    bool Listed = false;
    QString Unreadable;  // why it could not be listed; empty when it was
  };

  TNode* NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TNode*>(index.internalPointer())
                           : const_cast<TNode*>(&root_);
  }
  QModelIndex IndexOf(const TNode* node) const {
    if (node == nullptr || node == &root_) return {};
    const auto& siblings = node->Parent->Children;
    for (size_t row = 0; row < siblings.size(); ++row) {
      if (siblings[row].get() == node) return createIndex(static_cast<int>(row), 0, node);
    }
    return {};
  }
  QString PathOf(const TNode* node) const {
    if (node == &root_) return {};
    if (node->Parent == &root_) return node->Name;
    const QString parent = PathOf(node->Parent);
    return (parent.endsWith('/') ? parent : parent + '/') + node->Name;
  }
  static TNode* Child(const TNode* node, const QString& name) {
    for (const auto& child : node->Children) {
      if (child->Name == name) return child.get();
    }
    return nullptr;
  }
  TNode* FindListed(const QString& path) {
    TNode* node = root_.Children.front().get();
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
      if (!node->Listed) return nullptr;
      TNode* next = nullptr;
      for (const auto& child : node->Children) {
        if (child->Name == part) next = child.get();
      }
      if (next == nullptr) return nullptr;
      node = next;
    }
    return node->Listed ? node : nullptr;
  }

  void List(TNode* node) {
    if (node->Listed) return;
    const QString path = PathOf(node);
    const QStringList names = ReadSubfolders(path, &node->Unreadable);
    const QModelIndex index = IndexOf(node);
    if (!names.isEmpty()) beginInsertRows(index, 0, static_cast<int>(names.size()) - 1);
    for (const QString& name : names) node->Children.push_back(MakeNode(name, node));
    node->Listed = true;
    if (!names.isEmpty()) endInsertRows();
    if (node->Unreadable.isEmpty()) watcher_.addPath(path);
    // The view asked for an arrow before the listing; with no folders, say again.
    if (names.isEmpty() && index.isValid()) emit dataChanged(index, index);
  }

  std::unique_ptr<TNode> MakeNode(const QString& name, TNode* parent) {
    auto child = std::make_unique<TNode>();
    child->Name = name;
    child->Parent = parent;
    return child;
  }

  void RefreshChanged() {
    const QSet<QString> paths = std::exchange(changed_, {});
    for (const QString& path : paths) {
      if (TNode* node = FindListed(path)) Refresh(node);
    }
  }

  // Takes in the folders that came and went; the rows of the others, and so
  // the selection, stay as they are.
  void Refresh(TNode* node) {
    const QStringList names = ReadSubfolders(PathOf(node));
    const QSet<QString> now(names.begin(), names.end());
    const QModelIndex index = IndexOf(node);
    for (int row = static_cast<int>(node->Children.size()) - 1; row >= 0; --row) {
      TNode* child = node->Children[static_cast<size_t>(row)].get();
      if (now.contains(child->Name)) continue;
      Unwatch(child);
      beginRemoveRows(index, row, row);
      node->Children.erase(node->Children.begin() + row);
      endRemoveRows();
    }
    QSet<QString> had;
    for (const auto& child : node->Children) had.insert(child->Name);
    for (const QString& name : names) {
      if (had.contains(name)) continue;
      const auto at =
          std::find_if(node->Children.begin(), node->Children.end(),
                       [&name](const auto& child) { return NameLess(name, child->Name); });
      const int row = static_cast<int>(at - node->Children.begin());
      beginInsertRows(index, row, row);
      node->Children.insert(at, MakeNode(name, node));
      endInsertRows();
    }
    if (node->Children.empty() && index.isValid()) emit dataChanged(index, index);
  }

  // A renamed folder goes where its new name sorts.
  void Place(TNode* node) {
    auto& siblings = node->Parent->Children;
    const auto from = std::find_if(siblings.begin(), siblings.end(),
                                   [node](const auto& child) { return child.get() == node; });
    const int fromRow = static_cast<int>(from - siblings.begin());
    int toRow = 0;
    for (const auto& child : siblings) {
      if (child.get() != node && NameLess(child->Name, node->Name)) ++toRow;
    }
    if (toRow == fromRow) return;
    const QModelIndex parent = IndexOf(node->Parent);
    // Qt counts the destination before the move.
    if (!beginMoveRows(parent, fromRow, fromRow, parent, toRow > fromRow ? toRow + 1 : toRow)) {
      return;
    }
    std::unique_ptr<TNode> moving = std::move(*from);
    siblings.erase(from);
    siblings.insert(siblings.begin() + toRow, std::move(moving));
    endMoveRows();
  }

  // The watches of a folder and of the listed folders below it.
  void Unwatch(const TNode* node) {
    if (!node->Listed) return;
    watcher_.removePath(PathOf(node));
    for (const auto& child : node->Children) Unwatch(child.get());
  }
  void Rewatch(const TNode* node) {
    if (!node->Listed) return;
    watcher_.addPath(PathOf(node));
    for (const auto& child : node->Children) Rewatch(child.get());
  }

  std::function<void(const QString&)> refused_;
  QIcon folderIcon_;
  TNode root_;  // above the top folder "/"
  QFileSystemWatcher watcher_;
  QTimer refresh_;
  QSet<QString> changed_;  // watched folders changed since the last refresh
};

TFolderTree::TFolderTree(QWidget* parent)
    : QTreeView(parent), model_(std::make_unique<TFolderModel>([this](const QString& message) {
        // Queued: the message waits until the editor has closed.
        QTimer::singleShot(0, this, [this, message] { emit RenameRefused(message); });
      })) {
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
  expand(model_->index(0, 0));
  // Rows coming in above the selection push it out of view: it is brought back each time.
  auto rescroll = [this] {
    if (!pendingScroll_.isValid() || scrollQueued_) return;
    scrollQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      scrollQueued_ = false;
      if (pendingScroll_.isValid()) ScrollToSelected(pendingScroll_);
    });
  };
  connect(model_.get(), &QAbstractItemModel::rowsInserted, this, rescroll);
  connect(model_.get(), &QAbstractItemModel::layoutChanged, this, rescroll);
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
  return ToText(QDir::toNativeSeparators(model_->FilePath(current)));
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
  const QModelIndex index = model_->IndexOfPath(info.absoluteFilePath());
  if (!index.isValid()) return false;
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
    expand(parent);
  }
  setCurrentIndex(index);
  ScrollToSelected(index);
  pendingScroll_ = index;
  return true;
}

void TFolderTree::ScrollToSelected(const QModelIndex& index) {
  scrollTo(index, QAbstractItemView::PositionAtCenter);
  // From its left edge: the arrows of the levels above stay in view.
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

QModelIndex TFolderTree::IndexOf(const std::string& path) {
  return model_->IndexOfPath(ToQString(path));
}

}  // namespace ondrill
