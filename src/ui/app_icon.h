#pragma once

#include <QIcon>

namespace ondrill {

// The program's icon, drawn from the SVG the desktop installs, at the sizes
// title bars and task switchers ask for.
QIcon AppIcon();

}  // namespace ondrill
