#include "platform/qt/beside_placement.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kGap = 4; // between two windows side by side

// Fits a coordinate so that [at, at + length) lies in [first, last] where
// it can.
int Clamp(int at, int length, int first, int last) {
    return std::clamp(at, first, std::max(first, last + 1 - length));
}

} // namespace

QRect PlaceBesideOthers(const QRect& owner, const std::vector<QRect>& taken, QSize size,
                        const QRect& available) {
    size = size.boundedTo(available.size());
    const int w = size.width(), h = size.height();
    std::vector<QRect> others = taken;
    others.push_back(owner);
    // The first of the others the place overlaps, or nothing.
    auto overlapped = [&](const QRect& place) -> std::optional<QRect> {
        for (const QRect& o : others)
            if (o.intersects(place))
                return o;
        return std::nullopt;
    };
    const int level = Clamp(owner.top(), h, available.top(), available.bottom());
    const int under = Clamp(owner.left(), w, available.left(), available.right());

    // At the right, past each window in the way.
    for (int x = owner.right() + 1 + kGap; x + w - 1 <= available.right();) {
        QRect place(x, level, w, h);
        std::optional<QRect> in = overlapped(place);
        if (!in)
            return place;
        x = in->right() + 1 + kGap;
    }
    // At the left.
    for (int x = owner.left() - kGap - w; x >= available.left();) {
        QRect place(x, level, w, h);
        std::optional<QRect> in = overlapped(place);
        if (!in)
            return place;
        x = in->left() - kGap - w;
    }
    // Below.
    for (int y = owner.bottom() + 1 + kGap; y + h - 1 <= available.bottom();) {
        QRect place(under, y, w, h);
        std::optional<QRect> in = overlapped(place);
        if (!in)
            return place;
        y = in->bottom() + 1 + kGap;
    }
    // Above.
    for (int y = owner.top() - kGap - h; y >= available.top();) {
        QRect place(under, y, w, h);
        std::optional<QRect> in = overlapped(place);
        if (!in)
            return place;
        y = in->top() - kGap - h;
    }
    // No free place: at the right of them all, on the screen.
    int right = owner.right();
    for (const QRect& o : taken)
        right = std::max(right, o.right());
    return QRect(Clamp(right + 1 + kGap, w, available.left(), available.right()), level, w, h);
}
