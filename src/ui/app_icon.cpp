/*
 * Builds the program icon from one SVG resource, drawn into transparent square pixmaps at eight
 * sizes; an SVG that fails to load gives an empty icon.
 */
#include "ui/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// Resources of a static library are registered by hand.
static void InitIconResource() {
  Q_INIT_RESOURCE(ondrill);
}

namespace ondrill {

QIcon AppIcon() {
  InitIconResource();
  QSvgRenderer svg(QStringLiteral(":/ondrill.svg"));
  QIcon icon;
  if (!svg.isValid()) return icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The whole image is scaled to fill the pixmap.
    svg.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace ondrill
