/*
 * Path fields with a browse button, and the rules for where their dialogs start. Each subclass's
 * Browse computes a start place, runs a replaceable chooser and writes a non-empty result back
 * into the field. A chooser returns an empty string on cancel, which leaves the field as it was.
 * The default choosers open real Qt dialogs; SetChooser swaps in another.
 */
#include "ui/browse_edits.h"

#include "front/window_texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QToolButton>

namespace ondrill {

QString QtFilterList(const QString& list) {
  const QStringList parts = list.split('|');
  QStringList filters;
  // Parts pair up as description then patterns, and an odd last part is dropped;
  // "Playlists|*.m3u;*.m3u8" gives "Playlists (*.m3u *.m3u8)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    // "*.*" means every file; Qt's pattern of that form wants a dot in the name.
    for (QString& pattern : patterns) {
      if (pattern == "*.*") pattern = "*";
    }
    filters << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return filters.join(";;");
}

namespace {

QString WithoutQuotes(const QString& text) {
  QString name = text;
  name.remove('"');
  return name.trimmed();
}

}  // namespace

QString PlaylistSaveStart(const QString& text, const QString& musicFolder) {
  const QString name = WithoutQuotes(text);
  if (!name.isEmpty()) {
    // A relative name lands in the searched folder.
    const QFileInfo typed = QFileInfo(name).isRelative() && !musicFolder.isEmpty()
                                ? QFileInfo(QDir(musicFolder), name)
                                : QFileInfo(name);
    // A typed name counts only if its folder exists; "mix.m3u" with music folder /music gives
    // /music/mix.m3u.
    if (typed.absoluteDir().exists()) return typed.absoluteFilePath();
  }
  // The music folder must exist as a folder, else the home folder is used.
  if (!musicFolder.isEmpty() && QFileInfo(musicFolder).isDir()) return musicFolder;
  return QDir::homePath();
}

std::unique_ptr<QFileDialog> MakePlaylistSaveDialog(QWidget* parent, const QString& start) {
  auto dialog = std::make_unique<QFileDialog>(parent, "Save Playlist As", QString(),
                                              QtFilterList(kPlaylistFilter));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  const QFileInfo info(start);
  if (info.isDir()) {
    dialog->setDirectory(start);
  } else {
    dialog->setDirectory(info.absolutePath());
    dialog->selectFile(info.fileName());
  }
  return dialog;
}

bool NamesPlaylistFile(const QString& text) {
  const QString name = WithoutQuotes(text);
  // fileName() is empty for a name ending in a separator, so "/lists/" names a folder, not a file.
  return !name.isEmpty() && !QFileInfo(name).fileName().isEmpty();
}

QString FolderPickerStart(const QString& text, const QString& initialFolder) {
  QString start = text;
  // An empty field falls back to the initial folder, then to the root; a start that is not an
  // existing folder becomes the root too.
  if (start.isEmpty()) start = initialFolder.isEmpty() ? QDir::rootPath() : initialFolder;
  if (!QFileInfo(start).isDir()) start = QDir::rootPath();
  return start;
}

TBrowseEdit::TBrowseEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
  button_->setText("...");
  button_->setFocusPolicy(Qt::StrongFocus);
  connect(button_, &QToolButton::clicked, this, [this] { Browse(); });
  connect(edit_, &QLineEdit::textChanged, this, &TBrowseEdit::textChanged);
}

void TBrowseEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The button is a square as tall as the widget and the edit takes the rest of the width.
  const int side = height();
  edit_->setGeometry(0, 0, width() - side, side);
  button_->setGeometry(width() - side, 0, side, side);
}

TFileNameEdit::TFileNameEdit(QWidget* parent) : TBrowseEdit(parent) {
  chooser_ = [](QWidget* owner, const QString& start, const QString&) {
    const auto dialog = MakePlaylistSaveDialog(owner, start);
    // Cancel or an empty selection gives an empty name, which Browse treats as no choice.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
    return QDir::toNativeSeparators(dialog->selectedFiles().first());
  };
}

void TFileNameEdit::Browse() {
  // A set music-folder callback wins over the folder of the last pick.
  const QString music = musicFolder_ ? musicFolder_() : initialFolder_;
  const QString chosen =
      chooser_(window(), PlaylistSaveStart(Text(), music), QtFilterList(kPlaylistFilter));
  if (chosen.isEmpty()) return;
  // Kept for the next browse when no music-folder callback is set.
  initialFolder_ = QFileInfo(chosen).absolutePath();
  // The run takes the name as it stands, spaces and all: no quotes needed.
  SetText(chosen);
}

TFolderEdit::TFolderEdit(QWidget* parent) : TBrowseEdit(parent) {
  chooser_ = [](QWidget* owner, const QString& start) {
    return QDir::toNativeSeparators(QFileDialog::getExistingDirectory(owner, QString(), start));
  };
}

void TFolderEdit::Browse() {
  const QString chosen = chooser_(window(), FolderPickerStart(Text(), initialFolder_));
  if (chosen.isEmpty()) return;
  initialFolder_ = chosen;
  SetText(chosen);
}

}  // namespace ondrill
