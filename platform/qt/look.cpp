/*
 * Keeps one process-wide light or dark flag, turns it into palettes, and paints frames and
 * controls from them. A window's look is a dynamic property that ApplyLook stores along with the
 * palette; when the style paints a control, it climbs to the control's window and reads that
 * property to choose between two sets of drawing. The scheme reaches painting through palette
 * colours alone, so a change of scheme has to hand out new palettes. Frames go through DrawFrame,
 * which switches the painter to device pixels and back.
 */
#include "platform/qt/look.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Absent and false differ: a window without the property draws as 3-D and is passed over by
// SetDarkLook, while false selects the plain look.
const char kThreeDProperty[] = "vexiloThreeD";

// The system colours of one colour scheme.
struct SystemColours {
    QColor buttonFace, buttonShadow, buttonHighlight, buttonLight, frame, window, text, grayText,
        highlight, highlightText, infoBack, infoText, link, linkVisited;
};

const SystemColours kLight = {
    QColor(0xC0, 0xC0, 0xC0),
    QColor(0x80, 0x80, 0x80),
    QColor(0xFF, 0xFF, 0xFF),
    QColor(0xDF, 0xDF, 0xDF),
    QColor(0x00, 0x00, 0x00),
    QColor(0xFF, 0xFF, 0xFF),
    QColor(0x00, 0x00, 0x00),
    QColor(0x80, 0x80, 0x80),
    QColor(0x00, 0x00, 0x80),
    QColor(0xFF, 0xFF, 0xFF),
    QColor(0xFF, 0xFF, 0xE1),
    QColor(0x00, 0x00, 0x00),
    QColor(),
    QColor(), // the links keep Qt's colours
};

// The dark scheme keeps the structure of the light one: faces lighter
// than the window background, highlight edges lighter and shadows darker
// than the faces, outlines in the text colour, gray text between face and
// text.
const SystemColours kDark = {
    QColor(0x40, 0x40, 0x40), QColor(0x26, 0x26, 0x26), QColor(0x78, 0x78, 0x78),
    QColor(0x58, 0x58, 0x58), QColor(0xE8, 0xE8, 0xE8), QColor(0x1E, 0x1E, 0x1E),
    QColor(0xE8, 0xE8, 0xE8), QColor(0x8A, 0x8A, 0x8A), QColor(0x33, 0x66, 0xB3),
    QColor(0xFF, 0xFF, 0xFF), QColor(0x3A, 0x3A, 0x2E), QColor(0xE8, 0xE8, 0xE8),
    QColor(0x8A, 0xB4, 0xF8), QColor(0xC5, 0x8A, 0xF9),
};

// The one-argument LookPalette reads this, so it must hold the new value before palettes are
// rebuilt.
bool g_dark = false;

bool PlainLook(const QWidget* widget) {
    return widget && !HasThreeDLook(widget);
}

// The thickness of one line of a frame, in device pixels.
int LineThickness(const QTransform& toDevice) {
    double scale = std::hypot(toDevice.m11(), toDevice.m12());
    // Rounded down but never below one: a scale of 1.5 gives 1, 2 gives 2 and 0.5 gives 1. The
    // small addition keeps a scale that arithmetic left just under 2 from dropping to 1.
    return std::max(1, static_cast<int>(std::floor(scale + 1e-6)));
}

FrameRing All(const QColor& c) {
    return {c, c};
}

// A default-constructed QColor is invalid, which DrawFrame takes as a side to leave undrawn.
const QColor kNone;

} // namespace

QPalette LookPalette(bool threeD, bool dark) {
    const SystemColours& c = dark ? kDark : kLight;
    QPalette pal;
    // Qt looks a colour up in the group of the widget's state, so each group is filled; only the
    // text roles differ, gray when disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Window, threeD ? c.buttonFace : c.window);
        pal.setColor(g, QPalette::Button, c.buttonFace);
        pal.setColor(g, QPalette::Light, c.buttonHighlight);
        pal.setColor(g, QPalette::Midlight, c.buttonLight);
        pal.setColor(g, QPalette::Mid, c.buttonShadow);
        pal.setColor(g, QPalette::Dark, c.buttonShadow);
        pal.setColor(g, QPalette::Shadow, Qt::black);
        pal.setColor(g, QPalette::Base, c.window);
        pal.setColor(g, QPalette::AlternateBase, c.window);
        pal.setColor(g, QPalette::Highlight, c.highlight);
        pal.setColor(g, QPalette::HighlightedText, c.highlightText);
        pal.setColor(g, QPalette::ToolTipBase, c.infoBack);
        pal.setColor(g, QPalette::ToolTipText, c.infoText);
        QColor text = g == QPalette::Disabled ? c.grayText : c.text;
        pal.setColor(g, QPalette::WindowText, text);
        pal.setColor(g, QPalette::Text, text);
        pal.setColor(g, QPalette::ButtonText, text);
        pal.setColor(g, QPalette::PlaceholderText, c.grayText);
        pal.setColor(g, QPalette::BrightText, Qt::white);
        // Setting an invalid colour would replace Qt's own link colours, so the light table's
        // empty entries are skipped.
        if (c.link.isValid()) {
            pal.setColor(g, QPalette::Link, c.link);
            pal.setColor(g, QPalette::LinkVisited, c.linkVisited);
        }
    }
    return pal;
}

QPalette LookPalette(bool threeD) {
    return LookPalette(threeD, g_dark);
}

void SetDarkLook(bool dark) {
    if (dark == g_dark)
        return;
    g_dark = dark;
    if (!qApp)
        return;
    // The application palette is the 3-D one, matching what HasThreeDLook answers for windows
    // without the property. Windows that have it carry their own palette, which this call does not
    // replace, hence the loop.
    QApplication::setPalette(LookPalette(true));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QVariant threeD = w->property(kThreeDProperty);
        if (threeD.isValid())
            ApplyLook(w, threeD.toBool());
    }
}

bool DarkLook() {
    return g_dark;
}

void ApplyLook(QWidget* window, bool threeD) {
    // The property goes first: setPalette sends palette-change events at once, and a handler
    // asking HasThreeDLook must already see the new look.
    window->setProperty(kThreeDProperty, threeD);
    window->setPalette(LookPalette(threeD));
}

bool HasThreeDLook(const QWidget* widget) {
    const QWidget* w = widget ? widget->window() : nullptr;
    // A window of ours that was given no look, or one that is not ours,
    // draws as Qt does.
    QVariant v = w ? w->property(kThreeDProperty) : QVariant();
    return !v.isValid() || v.toBool();
}

QColor OutlineColour(const QPalette& palette, bool enabled) {
    // Controls of an inactive window keep the active colour; only disabling a control changes its
    // outline.
    return palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
}

void DrawFrame(QPainter* p, const QRect& rect, std::initializer_list<FrameRing> rings,
               const QBrush* fill) {
    if (rect.isEmpty())
        return;
    const QTransform toDevice = p->deviceTransform();
    // The device pixels of the rectangle, rounded as Qt rounds a widget's
    // edges when it hands the widget its part of the window.
    const QRectF m = toDevice.mapRect(QRectF(rect));
    // QRect's second corner is inclusive, hence the minus one. At scale 1.5 a rectangle at 1 with
    // width 10 maps to 1.5 to 16.5, rounds to 2 and 17, and covers pixels 2 to 16. A neighbour
    // starting at 11 begins at pixel 17, so the two neither overlap nor leave a gap.
    const QRect d(QPoint(qRound(m.left()), qRound(m.top())),
                  QPoint(qRound(m.right()) - 1, qRound(m.bottom()) - 1));
    const int t = LineThickness(toDevice);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    // With the world transform cleared, deviceTransform holds just what Qt applies after it, such
    // as the device pixel ratio. The inverse cancels that, so one unit is one device pixel until
    // restore.
    p->setWorldTransform(QTransform());
    p->setWorldTransform(p->deviceTransform().inverted()); // painting in device pixels
    QRect r = d;
    // The fill stops short of the outermost ring, so a side left undrawn there shows what was
    // painted before, while an undrawn side of an inner ring shows the fill.
    if (fill) // under the rings from the second on
        p->fillRect(rings.size() > 0 ? r.adjusted(t, t, -t, -t) : r, *fill);
    for (const FrameRing& ring : rings) {
        // A small rectangle can be used up before the rings are: at thickness 2, a width of 5
        // leaves 1 after the first ring and nothing after the second.
        if (r.width() <= 0 || r.height() <= 0)
            break;
        const int tw = std::min(t, r.width()), th = std::min(t, r.height());
        if (ring.topLeft.isValid()) {
            p->fillRect(QRect(r.left(), r.top(), r.width(), th), ring.topLeft);
            p->fillRect(QRect(r.left(), r.top(), tw, r.height()), ring.topLeft);
        }
        // Painted second, so it wins the top right and bottom left corners; where it is invalid,
        // the first colour keeps them.
        if (ring.bottomRight.isValid()) {
            p->fillRect(QRect(r.left(), r.bottom() - th + 1, r.width(), th), ring.bottomRight);
            p->fillRect(QRect(r.right() - tw + 1, r.top(), tw, r.height()), ring.bottomRight);
        }
        r.adjust(t, t, -t, -t);
    }
    p->restore();
}

LookStyle::LookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* o, QPainter* p,
                              const QWidget* widget) const {
    const QPalette& pal = o->palette;
    const bool enabled = o->state & State_Enabled;
    if (!PlainLook(widget)) {
        // The frames of the 3-D look, as the classic style draws them, in
        // device pixels.
        switch (element) {
        case PE_PanelButtonCommand: {
            const bool down = o->state & (State_Sunken | State_On);
            QBrush fill = !(o->state & State_Sunken) && (o->state & State_On)
                              ? QBrush(pal.color(QPalette::Light), Qt::Dense4Pattern)
                              : pal.brush(QPalette::Button);
            // The pressed default button has to be tested before down, which is true for it too
            // and would give it the two-ring bevel.
            const auto* button = qstyleoption_cast<const QStyleOptionButton*>(o);
            if (button && (button->features & QStyleOptionButton::DefaultButton) &&
                (o->state & State_Sunken))
                DrawFrame(p, o->rect, {All(pal.color(QPalette::Dark))}, &fill);
            else if (!(o->state & (State_Raised | State_On | State_Sunken)))
                DrawFrame(p, o->rect, {}, &fill);
            else if (down)
                DrawFrame(p, o->rect,
                          {{pal.color(QPalette::Shadow), pal.color(QPalette::Light)},
                           {pal.color(QPalette::Dark), pal.color(QPalette::Button)}},
                          &fill);
            else
                DrawFrame(p, o->rect,
                          {{pal.color(QPalette::Light), pal.color(QPalette::Shadow)},
                           {pal.color(QPalette::Button), pal.color(QPalette::Dark)}},
                          &fill);
            return;
        }
        case PE_FrameDefaultButton:
            DrawFrame(p, o->rect, {All(pal.color(QPalette::Shadow))});
            return;
        case PE_Frame:
        case PE_FrameLineEdit: {
            const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(o);
            // Only the sunken frame two lines wide is drawn here; break leaves the others to the
            // base style.
            if (!frame || frame->lineWidth != 2 || !(o->state & State_Sunken))
                break;
            // A sunken box: the shadow inside, and the window colour as
            // its inner highlight.
            DrawFrame(p, o->rect,
                      {{pal.color(QPalette::Dark), pal.color(QPalette::Light)},
                       {pal.color(QPalette::Shadow), pal.color(QPalette::Window)}});
            return;
        }
        case PE_FrameGroupBox: {
            const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(o);
            // The second ring below swaps the first one's colours, so both the left and the right
            // side run dark then light from left to right, which reads as a groove.
            if (!frame || frame->lineWidth != 1 || frame->midLineWidth != 0 ||
                (frame->features & QStyleOptionFrame::Flat))
                break;
            // Etched: a shadow line with a highlight line beside it.
            DrawFrame(p, o->rect,
                      {{pal.color(QPalette::Dark), pal.color(QPalette::Light)},
                       {pal.color(QPalette::Light), pal.color(QPalette::Dark)}});
            return;
        }
        default:
            break;
        }
        return QProxyStyle::drawPrimitive(element, o, p, widget);
    }
    const QColor outline = OutlineColour(pal, enabled);
    const QBrush base = pal.brush(QPalette::Active, QPalette::Base);
    switch (element) {
    case PE_IndicatorCheckBox: {
        QRect r = o->rect;
        DrawFrame(p, r, {All(outline)}, &base);
        p->save();
        p->setPen(outline);
        QRect in = r.adjusted(1, 1, -2, -2);
        if (o->state & State_On) {
            p->drawLine(in.topLeft(), in.bottomRight());
            p->drawLine(in.topRight(), in.bottomLeft());
        } else if (o->state & State_NoChange) {
            p->fillRect(r.adjusted(2, 2, -2, -2), OutlineColour(pal, false));
        }
        p->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        // The pen straddles the ellipse's edge and adds one to its size, so a 13-wide indicator
        // needs a 12-wide ellipse.
        QRect r = o->rect.adjusted(0, 0, -1, -1);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(outline);
        p->setBrush(base);
        p->drawEllipse(r);
        if (o->state & State_On) {
            p->setBrush(outline);
            p->drawEllipse(QRectF(r).adjusted(3, 3, -3, -3));
        }
        p->restore();
        return;
    }
    case PE_PanelButtonCommand: {
        // A push button of the plain look has an outline, so that it stands
        // out from the window background, and its raised or pushed bevel
        // inside that.
        const bool down = o->state & (State_Sunken | State_On);
        const QBrush face = pal.brush(QPalette::Active, QPalette::Button);
        const QColor light = pal.color(QPalette::Light), shadow = pal.color(QPalette::Dark);
        // The outline is asked for without the enabled state, so a disabled button keeps it at
        // full strength. Pressed, the shadow lies at the top and left and the undrawn side shows
        // the face. Raised, two rings put shadow at the bottom and right, making that edge two
        // lines thick.
        if (down)
            DrawFrame(p, o->rect, {All(OutlineColour(pal)), {shadow, kNone}}, &face);
        else
            DrawFrame(p, o->rect, {All(OutlineColour(pal)), {light, shadow}, {kNone, shadow}},
                      &face);
        return;
    }
    case PE_Frame:
    case PE_FrameLineEdit:
    case PE_FrameGroupBox:
        // No fill is passed, so the background already painted stays. Line width and the flat
        // feature, which the 3-D cases test, make no difference here.
        DrawFrame(p, o->rect, {All(outline)});
        return;
    default:
        return QProxyStyle::drawPrimitive(element, o, p, widget);
    }
}

QIcon LookStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                              const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    QPixmap chevron(8, 8);
    chevron.fill(Qt::transparent);
    QPainter p(&chevron);
    // The colour is fixed in the pixmap here; an icon fetched before a change of scheme keeps the
    // old one.
    p.setPen(widget ? widget->palette().color(QPalette::ButtonText)
                    : QApplication::palette().color(QPalette::ButtonText));
    for (int x0 : {0, 4})
        for (int i = 0; i < 3; ++i) {
            // Each step sets one pixel on either arm. The first horizontal chevron gets (0,1) and
            // (0,7), then (1,2) and (1,6), then (2,3) and (2,5), narrowing to the right; the
            // vertical form swaps the coordinates and narrows downwards.
            if (icon == SP_ToolBarHorizontalExtensionButton) {
                p.drawLine(x0 + i, 1 + i, x0 + i, 1 + i);
                p.drawLine(x0 + i, 7 - i, x0 + i, 7 - i);
            } else {
                p.drawLine(1 + i, x0 + i, 1 + i, x0 + i);
                p.drawLine(7 - i, x0 + i, 7 - i, x0 + i);
            }
        }
    p.end();
    return QIcon(chevron);
}

int LookStyle::styleHint(StyleHint hint, const QStyleOption* o, const QWidget* widget,
                         QStyleHintReturn* ret) const {
    switch (hint) {
    case SH_EtchDisabledText:
    case SH_DitherDisabledText:
        return 0; // disabled texts are gray, as the system draws them
    case SH_UnderlineShortcut:
        // Shortcut letters stay underlined, not just while Alt is held.
        return 1;
    default:
        return QProxyStyle::styleHint(hint, o, widget, ret);
    }
}
