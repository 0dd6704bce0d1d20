#include "ui/browse_edits.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QToolButton>

namespace ondrill {

QString QtFilterList(const QString& list) {
  const QStringList parts = list.split('|');
  QStringList filters;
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

QString QuoteChosenName(const QString& name) {
  if (name.contains(' ') && !name.startsWith('"')) return '"' + name + '"';
  return name;
}

QString FolderPickerStart(const QString& text, const QString& initialFolder) {
  QString start = text;
  if (start.isEmpty()) start = initialFolder.isEmpty() ? QDir::rootPath() : initialFolder;
  if (!QFileInfo(start).isDir()) start = QDir::rootPath();
  return start;
}

TBrowseEdit::TBrowseEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
  button_->setText("...");
  button_->setFocusPolicy(Qt::NoFocus);
  connect(button_, &QToolButton::clicked, this, [this] { Browse(); });
  connect(edit_, &QLineEdit::textChanged, this, &TBrowseEdit::textChanged);
}

void TBrowseEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int side = height();
  edit_->setGeometry(0, 0, width() - side, side);
  button_->setGeometry(width() - side, 0, side, side);
}

TFileNameEdit::TFileNameEdit(QWidget* parent) : TBrowseEdit(parent) {
  chooser_ = [](QWidget* owner, const QString& start, const QString& filter) {
    QFileDialog dialog(owner, QString(), start, filter);
    dialog.setFileMode(QFileDialog::AnyFile);  // a new playlist may be named too
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
  };
}

void TFileNameEdit::Browse() {
  const QString chosen = chooser_(window(), initialFolder_, QtFilterList(kPlaylistFilter));
  if (chosen.isEmpty()) return;
  initialFolder_ = QFileInfo(chosen).absolutePath();
  SetText(QuoteChosenName(chosen));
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
