#include "platform/qt/clipboard_mirror.h"

#include "platform/ansi.h"
#include "platform/clipboard.h"
#include "platform/qt/text.h"
#include "platform/qt/x11_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <limits>
#include <new>

namespace {

// The first count characters at most of an ANSI text.
void KeepStart(std::string& text, std::size_t count) {
    if (text.size() > count)
        text.resize(count);
}

} // namespace

ClipboardMirror::ClipboardMirror(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardMirror::OnChanged);
}

ClipboardMirror::~ClipboardMirror() = default;

void ClipboardMirror::Put(const std::string& ansiText) {
    putting_ = true;
    QGuiApplication::clipboard()->setText(FromAnsi(ansiText), QClipboard::Clipboard);
    putting_ = false;
}

X11Selection* ClipboardMirror::X11() {
    if (!x11Tried_) {
        x11Tried_ = true;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            const char* display = std::getenv("DISPLAY");
            auto reader = std::make_unique<X11Selection>(display ? display : "");
            if (reader->Connected())
                x11_ = std::move(reader);
        }
    }
    return x11_.get();
}

bool ClipboardMirror::OffersText() {
    if (X11Selection* x = X11()) {
        // An owner that does not say what it has may still have text:
        // paste then finds out.
        X11Selection::Offer offer = x->Offered();
        return offer == X11Selection::Offer::Text || offer == X11Selection::Offer::Unknown;
    }
    // (Asking Qt for the list of formats instead would load its image
    // plugins.)
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasText();
}

bool ClipboardMirror::TextStart(std::string& text, std::size_t count) {
    if (QGuiApplication::clipboard()->ownsClipboard())
        return false; // our own text is the window system's already
    try {
        if (X11Selection* x = X11()) {
            // No character takes more than four bytes of UTF-8.
            const std::size_t limit = std::numeric_limits<std::size_t>::max();
            std::size_t maxBytes = count < limit / 4 - 1 ? 4 * count + 4 : limit;
            std::string bytes;
            bool utf8 = true;
            if (!x->TextStart(maxBytes, bytes, utf8))
                return false;
            text = utf8 ? Utf8ToAnsi(bytes) : ToAnsi(QString::fromLatin1(bytes));
        } else {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
            if (!data || !data->hasText())
                return false;
            text = ToAnsi(data->text());
        }
    } catch (const std::bad_alloc&) {
        return false; // memory ran short: no text, rather than an end
    }
    KeepStart(text, count);
    return true;
}

void ClipboardMirror::Import() {
    if (QGuiApplication::clipboard()->ownsClipboard() || !OffersText())
        return; // without text there is nothing to paste: the clipboard stays empty
    ClipboardOfferedFromOutside(true);
    ++outsideChanges_;
    if (changed_)
        changed_();
}

void ClipboardMirror::OnChanged() {
    if (putting_ || QGuiApplication::clipboard()->ownsClipboard())
        return;
    ClipboardOfferedFromOutside(OffersText());
    ++outsideChanges_;
    if (changed_)
        changed_();
}
