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
    // From `place`, past each window in its way (`past` gives the place
    // beyond one), the first place that overlaps none, while it stays on the
    // screen.
    auto firstFree = [&](QRect place, auto past) -> std::optional<QRect> {
        while (available.contains(place)) {
            auto in = std::find_if(others.begin(), others.end(),
                                   [&](const QRect& o) { return o.intersects(place); });
            if (in == others.end())
                return place;
            place = past(place, *in);
        }
        return std::nullopt;
    };
    const int level = Clamp(owner.top(), h, available.top(), available.bottom());
    const int under = Clamp(owner.left(), w, available.left(), available.right());
    const QRect right(owner.right() + 1 + kGap, level, w, h);
    const QRect left(owner.left() - kGap - w, level, w, h);
    const QRect below(under, owner.bottom() + 1 + kGap, w, h);
    const QRect above(under, owner.top() - kGap - h, w, h);
    std::optional<QRect> at = firstFree(right, [&](QRect p, const QRect& o) {
        p.moveLeft(o.right() + 1 + kGap);
        return p;
    });
    if (!at)
        at = firstFree(left, [&](QRect p, const QRect& o) {
            p.moveLeft(o.left() - kGap - w);
            return p;
        });
    if (!at)
        at = firstFree(below, [&](QRect p, const QRect& o) {
            p.moveTop(o.bottom() + 1 + kGap);
            return p;
        });
    if (!at)
        at = firstFree(above, [&](QRect p, const QRect& o) {
            p.moveTop(o.top() - kGap - h);
            return p;
        });
    if (at)
        return *at;
    // No free place: at the right of them all, on the screen.
    int rightmost = owner.right();
    for (const QRect& o : taken)
        rightmost = std::max(rightmost, o.right());
    return QRect(Clamp(rightmost + 1 + kGap, w, available.left(), available.right()), level, w, h);
}
