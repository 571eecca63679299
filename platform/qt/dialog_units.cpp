/*
 * Turns a template's font into a desktop font and its dialog units into pixels. TemplateFont picks
 * one of three generic faces through FaceOf, DialogUnits::Of measures such a font, and X, Y and
 * ToPixels scale by the result through MulDiv. The units fit only the font they were measured
 * from.
 */
#include "platform/qt/dialog_units.h"

#include <QFontMetrics>

#include <cstdlib>
#include <string>

namespace {

enum class Face { Sans, Serif, Mono };

// Compares the whole name with ASCII letters lowered, so "COURIER" is Mono while an unlisted name
// falls through to Sans.
Face FaceOf(const std::string& name) {
    std::string n;
    for (char c : name)
        n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (n == "tms rmn" || n == "ms serif" || n == "times new roman" || n == "roman")
        return Face::Serif;
    if (n == "courier" || n == "courier new" || n == "fixedsys" || n == "terminal")
        return Face::Mono;
    return Face::Sans; // "Helv", "MS Sans Serif", "MS Shell Dlg", "Arial", "System"...
}

} // namespace

QFont TemplateFont(const char* fontName, int pointSize) {
    QFont font;
    if (!fontName) {
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSize(10);
        font.setBold(true);
        return font;
    }
    switch (FaceOf(fontName)) {
    case Face::Serif:
        font.setFamily(QStringLiteral("Serif"));
        font.setStyleHint(QFont::Serif);
        break;
    case Face::Mono:
        font.setFamily(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::Monospace);
        break;
    case Face::Sans:
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        break;
    }
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

QFont TemplateFont(const DialogTemplate* tpl) {
    return tpl ? TemplateFont(tpl->fontName, tpl->fontSize) : TemplateFont(nullptr, 0);
}

// A zero divisor gives -1. For -3 * 6 / 4 the product is -18 and half is 2, so (18 + 2) / 4 = 5
// and the result is -5.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    long long p = static_cast<long long>(a) * b;
    long long half = std::llabs(c) / 2;
    long long q = (p >= 0) == (c > 0) ? (std::llabs(p) + half) / std::llabs(c)
                                      : -((std::llabs(p) + half) / std::llabs(c));
    return static_cast<int>(q);
}

DialogUnits DialogUnits::Of(const QFont& font) {
    QFontMetrics fm(font);
    int cx = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits du;
    // 52 letters were measured, so cx / 26 is twice the average, and adding 1 before halving
    // rounds it: 390 gives 15, then 8.
    du.baseX = (cx / 26 + 1) / 2;
    du.baseY = fm.height();
    if (du.baseX < 1)
        du.baseX = 1;
    if (du.baseY < 1)
        du.baseY = 1;
    return du;
}

int DialogUnits::X(int dialogUnits) const {
    return MulDiv(dialogUnits, baseX, 4);
}
int DialogUnits::Y(int dialogUnits) const {
    return MulDiv(dialogUnits, baseY, 8);
}

// The width comes from the difference, not from converted edges: with baseX 6, left 1 and right 2
// give a width of 2, where the edges 2 and 3 would give 1.
QRect DialogUnits::ToPixels(const RECT& r) const {
    return QRect(X(r.left), Y(r.top), X(r.right - r.left), Y(r.bottom - r.top));
}
