// Dialog units: templates give positions and sizes in units of the dialog's
// font, a quarter of its average character width across and an eighth of its
// height down. The template's font ("Helv" 8, "MS Sans Serif" 8) is mapped
// to the desktop's sans-serif face of the same size, and the units are
// measured from that face as Windows measures them, so a layout keeps its
// proportions whatever face the desktop has.
#pragma once

#include "platform/resources.h"
#include "platform/win.h"

#include <QFont>
#include <QRect>

// The desktop font that stands for a template font (nullptr: the system
// font, a bold face of 10 points).
QFont TemplateFont(const char* fontName, int pointSize);
QFont TemplateFont(const DialogTemplate* tpl);

// The base units of a font in pixels: the average width of its letters
// (computed as Windows does, from "A" to "Z" and "a" to "z") and its height.
struct DialogUnits {
    int baseX = 4;
    int baseY = 8;

    static DialogUnits Of(const QFont& font);
    int X(int dialogUnits) const;
    int Y(int dialogUnits) const;
    // A template rectangle in pixels: its position and its size are each
    // converted, as dialog creation does.
    QRect ToPixels(const RECT& r) const;
};

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);
