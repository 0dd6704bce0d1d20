#pragma once

#include <QLabel>

namespace ondrill {

// A one-line label that shows a text too long for it with "…" in its middle,
// never a letter cut in half; text() and the tooltip keep the whole text.
class TElidedLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  // The text as drawn at the label's present width.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ondrill
