// The window system's clipboard mirrors the desktop's: text the calculator
// puts on the clipboard goes to the desktop clipboard, and a change made by
// another program comes back as ClipboardOfferedFromOutside (the clipboard
// viewers are told) with only the kinds of data it offers: its text is read
// when the calculator asks for it (TextStart), and only as much of it as
// asked for. The change our own text causes is not taken back.
//
// On X11 both questions go to the owner on a connection of our own
// (platform/qt/x11_selection.h); elsewhere (Wayland, the offscreen
// platform) they go through Qt's clipboard, which reads a text whole.
#pragma once

#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class X11Selection;

class ClipboardMirror : public QObject {
    Q_OBJECT
  public:
    // changed is called after a change from outside was handed in.
    explicit ClipboardMirror(std::function<void()> changed, QObject* parent = nullptr);
    ~ClipboardMirror() override;

    // Puts Windows ANSI text on the desktop clipboard.
    void Put(const std::string& ansiText);
    // Takes the desktop clipboard's content as a change from outside (what
    // it held before the program started), when it offers text.
    void Import();
    // Another program's text in Windows ANSI: its first count characters
    // at most. False when it has none or did not hand it over, or memory
    // ran short.
    bool TextStart(std::string& text, std::size_t count);
    // How many changes from outside have come in.
    int OutsideChanges() const { return outsideChanges_; }

  private:
    void OnChanged();
    // Whether another program's clipboard offers text.
    bool OffersText();
    // The X11 reader, where the desktop is X11 and its display answers.
    X11Selection* X11();

    std::function<void()> changed_;
    bool putting_ = false;
    int outsideChanges_ = 0;
    std::unique_ptr<X11Selection> x11_;
    bool x11Tried_ = false;
};
