#pragma once

#include <QRegion>

#include <optional>

class QWindow;

// Gives a window separate shapes for what it draws and where it takes input,
// in device-independent pixels. No drawn shape means the whole window draws
// (its transparency is the compositor's business). Without X11 only the input
// shape applies, as the window's mask.
void setWindowShape(QWindow *window, const std::optional<QRegion> &drawn, const QRegion &input);
