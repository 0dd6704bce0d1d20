#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <array>
#include <string>

#include "app/found_file.h"
#include "playlist/entry_path.h"

namespace ondrill {

// MP3List as the window shows it: the Listed text of each entry. The search
// appends to the list directly; Sync() shows the rows added since the last
// call, so they arrive in batches at each event pump. Clear() comes before
// anything that empties the list.
class TFoundFilesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit TFoundFilesModel(const TFileList& files, QObject* parent = nullptr)
      : QAbstractListModel(parent), files_(files) {}

  void Sync();
  void Clear();
  // Rows show the listed text under `mode` (from the medium's root with cut).
  void SetPathMode(TPathMode mode);
  QString Text(int row) const;
  // The row's text as the list shows it (8-bit, UTF-8 on Linux); valid
  // until the next call.
  std::string_view Bytes(int row) const;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const TFileList& files_;
  int shown_ = 0;
  TPathMode mode_ = TPathMode::pmNone;
  mutable TMediumCut medium_;   // rows are drawn folder by folder
  mutable std::string cutRow_;  // the last row Bytes() cut
};

// A single-selection list whose horizontal scroll extent is set by the window,
// and widened to the widest row it has shown, measured as rows arrive.
class TFoundFilesView : public QListView {
  Q_OBJECT
 public:
  TFoundFilesView(const TFileList& files, QWidget* parent = nullptr);

  void Sync();
  void Clear();
  // Draws every row again under the path mode `mode`.
  void SetPathMode(TPathMode mode);
  void SetScrollExtent(int extent);
  int ScrollExtent() const { return extent_; }
  // The width every row takes: the scroll extent or the widest row, if wider.
  int RowWidth() const { return rowWidth_; }
  // The texts the list shows, in order.
  QStringList Texts() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Takes rows [from, to) into the widest row.
  void MeasureRows(int from, int to);
  void UpdateRowWidth();

  TFoundFilesModel model_;
  int extent_ = 0;
  int widestText_ = 0;  // pixels of the widest text shown since Clear
  // Advances of the ASCII characters in the view's font: a row of them is
  // measured by adding them up, which is never less than the shaped width and
  // spares a text conversion and shaping per row of a long search.
  std::array<int, 128> asciiAdvance_{};
  int rowWidth_ = 0;
};

}  // namespace ondrill
