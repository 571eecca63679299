#include "platform/qt/look.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

const char kThreeDProperty[] = "vexiloThreeD";

const QColor kButtonFace(0xC0, 0xC0, 0xC0);
const QColor kButtonShadow(0x80, 0x80, 0x80);
const QColor kButtonHighlight(0xFF, 0xFF, 0xFF);
const QColor kWindow(0xFF, 0xFF, 0xFF);
const QColor kGrayText(0x80, 0x80, 0x80);
const QColor kHighlight(0x00, 0x00, 0x80);

bool PlainLook(const QWidget* widget) {
    return widget && !HasThreeDLook(widget);
}

void FlatBox(QPainter* p, const QRect& r, const QStyleOption* o) {
    bool enabled = o->state & QStyle::State_Enabled;
    p->save();
    p->setPen(enabled ? Qt::black : kGrayText);
    p->setBrush(kWindow);
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->restore();
}

} // namespace

QPalette LookPalette(bool threeD) {
    QPalette pal;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Window, threeD ? kButtonFace : kWindow);
        pal.setColor(g, QPalette::Button, kButtonFace);
        pal.setColor(g, QPalette::Light, kButtonHighlight);
        pal.setColor(g, QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
        pal.setColor(g, QPalette::Mid, kButtonShadow);
        pal.setColor(g, QPalette::Dark, kButtonShadow);
        pal.setColor(g, QPalette::Shadow, Qt::black);
        pal.setColor(g, QPalette::Base, kWindow);
        pal.setColor(g, QPalette::AlternateBase, kWindow);
        pal.setColor(g, QPalette::Highlight, kHighlight);
        pal.setColor(g, QPalette::HighlightedText, Qt::white);
        pal.setColor(g, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
        pal.setColor(g, QPalette::ToolTipText, Qt::black);
        QColor text = g == QPalette::Disabled ? kGrayText : QColor(Qt::black);
        pal.setColor(g, QPalette::WindowText, text);
        pal.setColor(g, QPalette::Text, text);
        pal.setColor(g, QPalette::ButtonText, text);
        pal.setColor(g, QPalette::PlaceholderText, kGrayText);
        pal.setColor(g, QPalette::BrightText, Qt::white);
    }
    return pal;
}

void ApplyLook(QWidget* window, bool threeD) {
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

LookStyle::LookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* o, QPainter* p,
                              const QWidget* widget) const {
    if (!PlainLook(widget))
        return QProxyStyle::drawPrimitive(element, o, p, widget);
    switch (element) {
    case PE_IndicatorCheckBox: {
        QRect r = o->rect;
        FlatBox(p, r, o);
        p->save();
        p->setPen(o->state & State_Enabled ? Qt::black : kGrayText);
        QRect in = r.adjusted(1, 1, -2, -2);
        if (o->state & State_On) {
            p->drawLine(in.topLeft(), in.bottomRight());
            p->drawLine(in.topRight(), in.bottomLeft());
        } else if (o->state & State_NoChange) {
            p->fillRect(r.adjusted(2, 2, -2, -2), kGrayText);
        }
        p->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        QRect r = o->rect.adjusted(0, 0, -1, -1);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(o->state & State_Enabled ? Qt::black : kGrayText);
        p->setBrush(kWindow);
        p->drawEllipse(r);
        if (o->state & State_On) {
            p->setBrush(o->state & State_Enabled ? QColor(Qt::black) : kGrayText);
            p->drawEllipse(QRectF(r).adjusted(3, 3, -3, -3));
        }
        p->restore();
        return;
    }
    case PE_PanelButtonCommand: {
        // A push button of the plain look has a black outline, so that it
        // stands out from the white window background, and its raised or
        // pushed bevel inside that.
        const QRect r = o->rect;
        const bool down = o->state & (State_Sunken | State_On);
        const QRect in = r.adjusted(1, 1, -2, -2);
        p->save();
        p->fillRect(r.adjusted(1, 1, -1, -1), kButtonFace);
        p->setPen(Qt::black);
        p->drawRect(r.adjusted(0, 0, -1, -1));
        p->setPen(down ? kButtonShadow : kButtonHighlight);
        p->drawLine(in.topLeft(), in.topRight());
        p->drawLine(in.topLeft(), in.bottomLeft());
        if (!down) {
            p->setPen(kButtonShadow);
            p->drawLine(in.bottomLeft(), in.bottomRight());
            p->drawLine(in.topRight(), in.bottomRight());
            p->drawLine(in.bottomLeft() + QPoint(1, -1), in.bottomRight() + QPoint(-1, -1));
            p->drawLine(in.topRight() + QPoint(-1, 1), in.bottomRight() + QPoint(-1, -1));
        }
        p->restore();
        return;
    }
    case PE_Frame:
    case PE_FrameLineEdit:
    case PE_FrameGroupBox: {
        p->save();
        p->setPen(o->state & State_Enabled ? Qt::black : kGrayText);
        p->setBrush(Qt::NoBrush);
        p->drawRect(o->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
    }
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
    p.setPen(Qt::black);
    for (int x0 : {0, 4})
        for (int i = 0; i < 3; ++i) {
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
        return 1;
    default:
        return QProxyStyle::styleHint(hint, o, widget, ret);
    }
}
