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

void ClipboardMirror::Import() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard())
        return;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || data->formats().isEmpty())
        return; // nothing there: the window system's clipboard stays empty
    OnChanged();
}

void ClipboardMirror::OnChanged() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (putting_ || clipboard->ownsClipboard())
        return;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (data && data->hasText()) {
        std::string text = ToAnsi(data->text());
        ClipboardSetFromOutside(&text);
    } else {
        ClipboardSetFromOutside(nullptr);
    }
    if (changed_)
        changed_();
}
