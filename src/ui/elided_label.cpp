#include "ui/elided_label.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace ondrill {

QString TElidedLabel::ShownText() const {
  const int room = contentsRect().width() - 2 * margin();
  // Both ends matter in a message: what it is at the start, the file at the end.
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(room, 0));
}

void TElidedLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()),
                        palette(), isEnabled(), ShownText(), foregroundRole());
}

}  // namespace ondrill
