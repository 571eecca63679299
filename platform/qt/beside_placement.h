// Where a window that stands beside the calculator opens (the stack and
// tape windows): never over the calculator's window or over another window
// beside it.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

// The place of a window of size (frame included) beside owner (frame
// included), within the available area of its screen, where the windows of
// `taken` already stand: at the right of owner and of the windows that
// stand there, its top level with owner's; where the right has no room, at
// the left of owner and of the windows there; then below owner, its left
// edge under owner's; then above it. The place overlaps neither owner nor
// a window of taken and lies inside available. Where no such place is, the
// window stands at the right of all of them as far as the screen allows.
QRect PlaceBesideOthers(const QRect& owner, const std::vector<QRect>& taken, QSize size,
                        const QRect& available);
