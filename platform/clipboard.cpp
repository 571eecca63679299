/*
 * Holds the clipboard's content in heap blocks and passes changes on to the screen and the viewer
 * chain. A handle is the address of a small header, and the data sits right behind it. The program
 * opens the clipboard, empties it, fills it or reads from it, then closes it; those calls fail
 * while it is not open. Content from another program enters through ClipboardSetFromOutside, which
 * needs no opening and alone sends WM_DRAWCLIPBOARD.
 */
#include "platform/clipboard.h"

#include "platform/screen.h"
#include "platform/window_system.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct Block {
    DWORD size;
    int locks;
    // the data follows
};

Block* Header(HGLOBAL mem) {
    return static_cast<Block*>(mem);
}

HWND g_openBy = nullptr;
bool g_open = false;
HWND g_firstViewer = nullptr;
HGLOBAL g_text = nullptr;
bool g_other = false; // non-text data only

// Takes ownership of mem and frees the block held before; a handle got earlier from
// GetClipboardData ends there.
void SetText(HGLOBAL mem) {
    if (g_text)
        GlobalFree(g_text);
    g_text = mem;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, DWORD size) {
    // The extra zero byte ends a text that fills the whole block.
    void* p = std::calloc(1, sizeof(Block) + size + 1);
    if (!p)
        return nullptr;
    Header(p)->size = size;
    return p;
}

void* GlobalLock(HGLOBAL mem) {
    if (!mem)
        return nullptr;
    ++Header(mem)->locks;
    return static_cast<char*>(mem) + sizeof(Block);
}

BOOL GlobalUnlock(HGLOBAL mem) {
    if (!mem || Header(mem)->locks == 0)
        return FALSE;
    // TRUE means locks remain; the last unlock gives FALSE, as on Windows, and is no error.
    return --Header(mem)->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    std::free(mem);
    return nullptr;
}

DWORD GlobalSize(HGLOBAL mem) {
    return mem ? Header(mem)->size : 0;
}

BOOL OpenClipboard(HWND owner) {
    if (g_open)
        return FALSE;
    g_open = true;
    g_openBy = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_open)
        return FALSE;
    g_open = false;
    g_openBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_open)
        return FALSE;
    SetText(nullptr);
    g_other = false;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL mem) {
    if (!g_open || !mem)
        return nullptr;
    if (format == CF_TEXT) {
        SetText(mem);
        if (Screen* s = GetScreen()) {
            winsys::ScreenTurn turn;
            const char* p = static_cast<const char*>(mem) + sizeof(Block);
            // strnlen stops at the block's size if the text has no terminator.
            s->SetClipboardText(std::string(p, strnlen(p, Header(mem)->size)));
        }
    } else {
        // Of non-text data just the fact that it exists is kept; the block is freed at once.
        g_other = true;
        GlobalFree(mem);
    }
    return mem;
}

HGLOBAL GetClipboardData(UINT format) {
    if (!g_open || format != CF_TEXT)
        return nullptr;
    return g_text;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format == CF_TEXT || format == CF_OEMTEXT)
        return g_text ? TRUE : FALSE;
    return g_other ? TRUE : FALSE;
}

HWND SetClipboardViewer(HWND hwnd) {
    HWND old = g_firstViewer;
    g_firstViewer = hwnd;
    return old;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
    // The first viewer is replaced here; for a later one the viewers relink themselves when
    // WM_CHANGECBCHAIN reaches them.
    if (g_firstViewer == remove) {
        g_firstViewer = next;
        return TRUE;
    }
    if (IsWindow(g_firstViewer))
        SendMessage(g_firstViewer, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove),
                    reinterpret_cast<LPARAM>(next));
    return TRUE;
}

void ClipboardSetFromOutside(const std::string* text) {
    if (text) {
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text->size() + 1));
        if (!mem)
            return;
        std::memcpy(static_cast<char*>(mem) + sizeof(Block), text->c_str(), text->size() + 1);
        SetText(mem);
        g_other = false;
    } else {
        SetText(nullptr);
        g_other = true;
    }
    if (IsWindow(g_firstViewer))
        SendMessage(g_firstViewer, WM_DRAWCLIPBOARD, 0, 0);
}

bool ClipboardCurrentText(std::string& text) {
    if (!g_text)
        return false;
    const char* p = static_cast<const char*>(g_text) + sizeof(Block);
    text.assign(p, strnlen(p, Header(g_text)->size));
    return true;
}
