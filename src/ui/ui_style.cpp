/*
 * Helpers for fixed-layout dialogs: a font derived from the application's font, absolute placement
 * of child widgets, and fixed-size windows with only the title bar, system menu and close button.
 */
#include "ui/ui_style.h"

#include <QApplication>
#include <QLabel>

namespace ondrill {

QFont DialogFont(int pointSize, bool bold) {
  QFont font = QApplication::font();
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

void Place(QWidget* widget, int left, int top, int width, int height) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Faces differ from the designed one: a label never clips its text.
    const QSize needed = label->sizeHint();
    // A label asked for 60x13 whose text needs 72x15 is placed at 72x15, and one needing less
    // keeps 60x13; other widgets get exactly the given size.
    width = std::max(width, needed.width());
    height = std::max(height, needed.height());
  }
  widget->setGeometry(left, top, width, height);
}

void MakeFixedDialog(QWidget* dialog, int width, int height) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog->setFixedSize(width, height);
}

}  // namespace ondrill
