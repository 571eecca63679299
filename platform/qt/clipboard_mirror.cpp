#include "platform/qt/clipboard_mirror.h"

#include "platform/clipboard.h"
#include "platform/qt/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

ClipboardMirror::ClipboardMirror(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardMirror::OnChanged);
}

void ClipboardMirror::Put(const std::string& ansiText) {
    putting_ = true;
    QGuiApplication::clipboard()->setText(FromAnsi(ansiText), QClipboard::Clipboard);
    putting_ = false;
}

namespace {

// The desktop clipboard's text in Windows ANSI; false when it holds none.
// (Asking for the list of formats instead would load Qt's image plugins.)
bool DesktopText(std::string& text) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QString t = data ? data->text() : QString();
    if (t.isEmpty())
        return false;
    text = ToAnsi(t);
    return true;
}

} // namespace

void ClipboardMirror::Import() {
    std::string text;
    if (QGuiApplication::clipboard()->ownsClipboard() || !DesktopText(text))
        return; // without text there is nothing to paste: the clipboard stays empty
    ClipboardSetFromOutside(&text);
    ++outsideChanges_;
    if (changed_)
        changed_();
}

void ClipboardMirror::OnChanged() {
    if (putting_ || QGuiApplication::clipboard()->ownsClipboard())
        return;
    std::string text;
    ClipboardSetFromOutside(DesktopText(text) ? &text : nullptr);
    ++outsideChanges_;
    if (changed_)
        changed_();
}
