// The Qt widgets of the controls of a dialog template: push buttons, check
// boxes, radio buttons, group boxes, static texts, frames and rectangles,
// icons, edit boxes and list boxes.
//
// A widget only mirrors its window record: it shows the record's text,
// enabled and visible state, check, pushed state, items and selection, and
// hands the person's clicks, selections and typing to the input sink. It
// never changes its own state: a click on an automatic radio button reaches
// the window system, which checks the button and tells the screen. The
// keyboard focus too is the window system's: the widget of the control that
// has it has Qt's focus, so the style draws its focus mark (the dotted
// rectangle) and screen readers follow it.
#pragma once

#include "platform/qt/dialog_units.h"
#include "platform/qt/input_sink.h"
#include "platform/screen.h"
#include "platform/window_object.h"

class QKeyEvent;
class QWidget;

class ControlView {
  public:
    virtual ~ControlView() = default;
    virtual QWidget* Widget() = 0;
    HWND Hwnd() const { return hwnd_; }

    // Brings the widget in line with its record after a change.
    virtual void Mirror(WindowChange what);
    // Mirrors every part of the record (after creation).
    void MirrorAll();
    // The record is gone: the widget hands in no more input.
    void Detach() { hwnd_ = nullptr; }

    // The keys the widget keeps while it has the focus (an edit box its
    // typing); every other key goes to the window system as a key message.
    virtual bool KeepsKey(const QKeyEvent& event) const { return false; }

  protected:
    ControlView(InputSink* sink, HWND hwnd) : sink_(sink), hwnd_(hwnd) {}
    InputSink* sink_;
    HWND hwnd_;
};

// Creates the widget of a control record as a child of parent (the client
// area of its dialog), placed at its template rectangle.
ControlView* CreateControlView(InputSink* sink, HWND control, const DialogUnits& units,
                               QWidget* parent);

// The size of an icon control (Windows sizes it to the icon).
inline constexpr int kIconSize = 32;
