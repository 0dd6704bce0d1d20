#include "ui/found_files_view.h"

#include <QEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/qt_text.h"

namespace ondrill {
namespace {

// Every row is as wide as the view says, which makes the list's horizontal
// scroll range that width; with uniform rows only one row is ever asked.
class TRowWidthDelegate : public QStyledItemDelegate {
 public:
  TRowWidthDelegate(const int& width, QObject* parent)
      : QStyledItemDelegate(parent), width_(width) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {width_, natural.height()};
  }

 private:
  const int& width_;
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

QString TFoundFilesModel::Text(int row) const {
  return ToQString(Bytes(row));
}

std::string_view TFoundFilesModel::Bytes(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= files_.size()) return {};
  const TFoundFile file = files_[static_cast<size_t>(row)];
  if (mode_ != TPathMode::pmCut) return file.Listed;
  cutRow_ = medium_.Of(file.Listed, file.FoundPath);
  return cutRow_;
}

void TFoundFilesModel::SetPathMode(TPathMode mode) {
  if (mode == mode_) return;
  beginResetModel();
  mode_ = mode;
  endResetModel();
}

QVariant TFoundFilesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return Text(index.row());
}

TFoundFilesView::TFoundFilesView(const TFileList& files, QWidget* parent)
    : QListView(parent), model_(files) {
  setModel(&model_);
  setItemDelegate(new TRowWidthDelegate(rowWidth_, this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  // In one pass: a batched layout starts again from the first row at every
  // batch of new rows, so during a long search it never got to draw any. Of
  // rows of one size the pass only adds up positions, some milliseconds for
  // a million rows.
  setLayoutMode(QListView::SinglePass);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TFoundFilesView::Sync() {
  const int before = model_.rowCount();
  model_.Sync();
  const int after = model_.rowCount();
  if (after < before) {
    // The list shrank without Clear: measure it anew.
    widestText_ = 0;
    MeasureRows(0, after);
  } else {
    MeasureRows(before, after);
  }
  UpdateRowWidth();
}

void TFoundFilesView::Clear() {
  model_.Clear();
  widestText_ = 0;
  UpdateRowWidth();
}

void TFoundFilesView::SetPathMode(TPathMode mode) {
  model_.SetPathMode(mode);
  widestText_ = 0;
  MeasureRows(0, model_.rowCount());
  UpdateRowWidth();
}

void TFoundFilesView::SetScrollExtent(int extent) {
  extent_ = extent;
  UpdateRowWidth();
}

void TFoundFilesView::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    widestText_ = 0;
    asciiAdvance_.fill(0);
    MeasureRows(0, model_.rowCount());
    UpdateRowWidth();
  }
}

void TFoundFilesView::MeasureRows(int from, int to) {
  const QFontMetrics metrics = fontMetrics();
  if (asciiAdvance_[' '] == 0) {
    for (int c = 32; c < 128; ++c)
      asciiAdvance_[static_cast<size_t>(c)] = metrics.horizontalAdvance(QChar(c));
  }
  for (int row = from; row < to; ++row) {
    const std::string_view bytes = model_.Bytes(row);
    int width = 0;
    bool ascii = true;
    for (const char c : bytes) {
      const auto code = static_cast<unsigned char>(c);
      if (code < 32 || code >= 128) {
        ascii = false;
        break;
      }
      width += asciiAdvance_[code];
    }
    if (!ascii) width = metrics.horizontalAdvance(model_.Text(row));
    widestText_ = std::max(widestText_, width);
  }
}

void TFoundFilesView::UpdateRowWidth() {
  // The item's text margins, as the style lays out a view item.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  const int width = std::max(extent_, widestText_ > 0 ? widestText_ + margins : 0);
  if (width == rowWidth_) return;
  rowWidth_ = width;
  doItemsLayout();
}

QStringList TFoundFilesView::Texts() const {
  QStringList texts;
  for (int row = 0; row < model_.rowCount(); ++row) {
    texts << model_.Text(row);
  }
  return texts;
}

}  // namespace ondrill
