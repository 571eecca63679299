// The look of the windows. While the 3-D control library is registered
// (Ctl3dActive), windows get the three-dimensional look on the button-face
// background: raised push buttons, sunken check boxes, radio buttons, edit
// and list boxes and display frames. Otherwise they get the plain look:
// push buttons as ever, but flat check boxes, radio buttons, group boxes and
// boxes with black outlines, on the window background.
#pragma once

#include <QPalette>
#include <QProxyStyle>

class QWidget;

// The system colours of both looks.
QPalette LookPalette(bool threeD);

// Gives a top-level window (and so its controls) a look.
void ApplyLook(QWidget* window, bool threeD);
// Whether the widget's window has the 3-D look.
bool HasThreeDLook(const QWidget* widget);

// The application's style: the classic raised style of Qt ("Windows"),
// drawing the plain look for widgets whose window has it.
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
