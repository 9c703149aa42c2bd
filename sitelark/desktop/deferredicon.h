#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <functional>

// An icon whose pictures are made when it is first drawn, not when it is made: decoding them takes
// milliseconds at start, and where the platform takes window icons from the desktop file (Wayland,
// offscreen) they are never drawn. Its sizes are known beforehand; everything else is the made
// icon's.
QIcon deferredIcon(const QList<QSize> &sizes, std::function<QIcon()> make);
