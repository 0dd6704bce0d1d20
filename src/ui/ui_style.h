#pragma once

#include <QFont>
#include <QWidget>

namespace ondrill {

// The windows' 8-point face: the platform's own sans serif stands in for "MS Sans Serif".
QFont DialogFont(int pointSize = 8, bool bold = false);
// Places a child at a fixed position; a label takes the size its text needs.
void Place(QWidget* widget, int left, int top, int width, int height);
// A dialog with a fixed client size and a close button only.
void MakeFixedDialog(QWidget* dialog, int width, int height);

}  // namespace ondrill
