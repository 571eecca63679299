// The look of the windows. While the 3-D control library is registered
// (Ctl3dActive), windows get the three-dimensional look on the button-face
// background: raised push buttons, sunken check boxes, radio buttons, edit
// and list boxes and display frames. Otherwise they get the plain look:
// push buttons as ever, but flat check boxes, radio buttons, group boxes and
// boxes with outlines in the window-frame colour, on the window background.
//
// Both looks have light system colours, and dark ones for a desktop that
// asks for a dark colour scheme: the same faces, bevels and outlines, with
// light text on dark faces.
//
// Frames are drawn in whole device pixels (FrameRing below), so that they
// stay whole at every scale factor.
#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

#include <initializer_list>

class QBrush;
class QPainter;
class QRect;
class QWidget;

// The system colours of a look, light or dark.
QPalette LookPalette(bool threeD, bool dark);
// The same in the colour scheme now in force.
QPalette LookPalette(bool threeD);

// The colour scheme of every window: light unless the desktop asks for
// dark. A change recolours the application and every window with a look.
void SetDarkLook(bool dark);
bool DarkLook();

// Gives a top-level window (and so its controls) a look.
void ApplyLook(QWidget* window, bool threeD);
// Whether the widget's window has the 3-D look.
bool HasThreeDLook(const QWidget* widget);

// The window-frame colour of a palette: the plain look's outlines, black in
// the light colours (gray for a disabled control).
QColor OutlineColour(const QPalette& palette, bool enabled = true);

// One ring of a frame: its top and left sides in one colour, its bottom and
// right sides (which take the corners they share with the others) in
// another; an invalid colour leaves that part undrawn.
struct FrameRing {
    QColor topLeft;
    QColor bottomRight;
};

// Draws rings inside a rectangle of the painter's coordinates, the first
// ring outermost, each one line thick, and fills what they enclose with
// fill (if given; the rings from the second on are drawn over it). The
// rings are whole device pixels at the edges of the pixels Qt gives the
// rectangle: at a fractional scale factor a widget's edges fall between
// device pixels, where a line drawn along its logical edge lands partly
// outside the widget (and vanishes) or leaves its last row bare. A line is
// one device pixel thick below twice the scale, two from there.
void DrawFrame(QPainter* p, const QRect& rect, std::initializer_list<FrameRing> rings,
               const QBrush* fill = nullptr);

// The application's style: the classic raised style of Qt ("Windows"),
// drawing the plain look for widgets whose window has it, and every frame of
// either look in device pixels.
class LookStyle : public QProxyStyle {
  public:
    LookStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // The menu bar's overflow button gets a drawn chevron: Qt's own icon is
    // an image file whose reading loads every image-format plugin at start.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
