// The window system's clipboard mirrors the desktop's: text the calculator
// puts on the clipboard goes to the desktop clipboard, and a change made by
// another program comes back as ClipboardSetFromOutside (the clipboard
// viewers are told). The change our own text causes is not taken back.
#pragma once

#include <QObject>

#include <functional>
#include <string>

class ClipboardMirror : public QObject {
    Q_OBJECT
  public:
    // changed is called after a change from outside was handed in.
    explicit ClipboardMirror(std::function<void()> changed, QObject* parent = nullptr);

    // Puts Windows ANSI text on the desktop clipboard.
    void Put(const std::string& ansiText);
    // Takes the desktop clipboard's content as a change from outside (the
    // text that was there before the program started).
    void Import();
    // How many changes from outside have come in.
    int OutsideChanges() const { return outsideChanges_; }

  private:
    void OnChanged();

    std::function<void()> changed_;
    bool putting_ = false;
    int outsideChanges_ = 0;
};
