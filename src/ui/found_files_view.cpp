#include "ui/found_files_view.h"

#include <QStyledItemDelegate>

#include "ui/qt_text.h"

namespace ondrill {
namespace {

// Every row is as wide as the scroll extent, which makes the list's
// horizontal scroll range the extent.
class TExtentDelegate : public QStyledItemDelegate {
 public:
  TExtentDelegate(const int& extent, QObject* parent)
      : QStyledItemDelegate(parent), extent_(extent) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {extent_, natural.height()};
  }

 private:
  const int& extent_;
};

}  // namespace

void TFoundFilesModel::Sync() {
  const int count = static_cast<int>(files_.size());
  if (count < shown_) {
    beginResetModel();
    shown_ = count;
    endResetModel();
  } else if (count > shown_) {
    beginInsertRows({}, shown_, count - 1);
    shown_ = count;
    endInsertRows();
  }
}

void TFoundFilesModel::Clear() {
  beginResetModel();
  shown_ = 0;
  endResetModel();
}

int TFoundFilesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

QVariant TFoundFilesModel::data(const QModelIndex& index, int role) const {
  const auto row = static_cast<size_t>(index.row());
  if (role != Qt::DisplayRole || !index.isValid() || row >= files_.size()) return {};
  return ToQString(files_[row].Listed);
}

TFoundFilesView::TFoundFilesView(const TFileList& files, QWidget* parent)
    : QListView(parent), model_(files) {
  setModel(&model_);
  setItemDelegate(new TExtentDelegate(extent_, this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TFoundFilesView::SetScrollExtent(int extent) {
  if (extent == extent_) return;
  extent_ = extent;
  doItemsLayout();
}

QStringList TFoundFilesView::Texts() const {
  QStringList texts;
  for (int row = 0; row < model_.rowCount(); ++row) {
    texts << model_.data(model_.index(row), Qt::DisplayRole).toString();
  }
  return texts;
}

}  // namespace ondrill
