#pragma once
// Where the launcher's window goes: centred across, its top 336 pixels above
// the screen's middle, moved down or across as needed to stay on a screen
// smaller than 672 pixels high.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace corvel::launcher {

QPoint placement(const QRect& ecran, const QSize& fenetre);

}  // namespace corvel::launcher
