#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <memory>

class QFileDialog;
class QToolButton;

namespace ondrill {

// Turns a "description|patterns|..." list into Qt's filter form.
QString QtFilterList(const QString& list);
// Where the playlist's save dialog starts: the name already typed (without
// quotes; a relative one in the music folder) when its folder exists, else the
// music folder, else the home folder.
QString PlaylistSaveStart(const QString& text, const QString& musicFolder);
// The save dialog for the consolidated playlist, starting at `start` (a folder,
// or a file whose name is filled in).
std::unique_ptr<QFileDialog> MakePlaylistSaveDialog(QWidget* parent, const QString& start);
// A consolidated playlist name that names a file: not empty (quotes and blanks
// aside) and not a folder.
bool NamesPlaylistFile(const QString& text);
// Where the folder picker starts: the field's text; when empty, the initial
// folder (or the root); the root when the folder so chosen does not exist.
QString FolderPickerStart(const QString& text, const QString& initialFolder);

// A line edit with a browse button beside it.
class TBrowseEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TBrowseEdit(QWidget* parent = nullptr);

  QLineEdit* Edit() const { return edit_; }
  QToolButton* BrowseButton() const { return button_; }
  QString Text() const { return edit_->text(); }
  void SetText(const QString& text) { edit_->setText(text); }
  // The folder the next browse starts in.
  QString InitialFolder() const { return initialFolder_; }
  void SetInitialFolder(const QString& folder) { initialFolder_ = folder; }

 signals:
  void textChanged(const QString& text);

 protected:
  virtual void Browse() = 0;
  void resizeEvent(QResizeEvent* event) override;

  QString initialFolder_;

 private:
  QLineEdit* edit_;
  QToolButton* button_;
};

// Asks the user for a name: (parent, start folder or file, Qt filter) -> chosen name or empty.
using TFileChooser = std::function<QString(QWidget*, const QString&, const QString&)>;
// Asks the user for a folder: (parent, start folder) -> chosen folder or empty.
using TFolderChooser = std::function<QString(QWidget*, const QString&)>;

// The consolidated playlist's name, chosen in a save dialog or typed.
class TFileNameEdit : public TBrowseEdit {
  Q_OBJECT
 public:
  explicit TFileNameEdit(QWidget* parent = nullptr);
  void SetChooser(TFileChooser chooser) { chooser_ = std::move(chooser); }
  // The folder about to be searched, where the dialog starts.
  void SetMusicFolder(std::function<QString()> folder) { musicFolder_ = std::move(folder); }

 protected:
  void Browse() override;

 private:
  TFileChooser chooser_;
  std::function<QString()> musicFolder_;
};

// A folder, chosen in the folder picker (which can make new folders) or typed.
class TFolderEdit : public TBrowseEdit {
  Q_OBJECT
 public:
  explicit TFolderEdit(QWidget* parent = nullptr);
  void SetChooser(TFolderChooser chooser) { chooser_ = std::move(chooser); }

 protected:
  void Browse() override;

 private:
  TFolderChooser chooser_;
};

}  // namespace ondrill
