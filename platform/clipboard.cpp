/*
 * Keeps the clipboard in a few file-wide variables and passes text between our windows and the
 * screen. Text is either a block held in g_text or just an offer, g_offersText, which is read
 * through the screen when somebody asks; readers look at the block first. Windows work between
 * OpenClipboard and CloseClipboard, and a change they make only sets g_changed until the close.
 * The two FromOutside functions skip that bracket and replace the content directly.
 */
#include "platform/clipboard.h"

#include "platform/screen.h"
#include "platform/window_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Sits in front of the data of each block. The handle is the address of this header, and
// GlobalLock's pointer lies sizeof(Block) bytes further on, so the two can't be swapped:
// GlobalFree and GlobalSize need the handle.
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
bool g_changed = false; // the window that has it open changed the content
HWND g_firstViewer = nullptr;
HGLOBAL g_text = nullptr;  // our text, or another program's handed in whole
bool g_offersText = false; // another program offers text, read when asked
bool g_other = false;      // non-text data only

char* Data(HGLOBAL mem) {
    return static_cast<char*>(mem) + sizeof(Block);
}

// Frees the block held before, so a handle that GetClipboardData gave out earlier is dead after
// this. The new block must not be the one already held.
void SetText(HGLOBAL mem) {
    if (g_text)
        GlobalFree(g_text);
    g_text = mem;
}

// Only the first viewer is called; handing the message down the chain is that window's job. The
// IsWindow test covers both an empty chain and a viewer that was destroyed without leaving it.
void TellViewers() {
    if (IsWindow(g_firstViewer))
        SendMessage(g_firstViewer, WM_DRAWCLIPBOARD, 0, 0);
}

// The first count characters at most of the text another program offers.
bool OfferedTextStart(std::string& text, std::size_t count) {
    Screen* s = GetScreen();
    if (!s || !g_offersText)
        return false;
    winsys::ScreenTurn turn;
    if (!s->ClipboardTextStart(text, count))
        return false;
    // Cuts at the count and at the first zero byte, so callers can rely on text.size() <= count.
    // With a count of 5, "ab", a zero byte and "cd" come out as "ab".
    text.resize(strnlen(text.c_str(), std::min(text.size(), count)));
    return true;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, DWORD size) {
    // The extra byte beyond size stays zero, which ends the text even when the caller fills the
    // whole block.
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
    // TRUE means that locks remain: after two GlobalLock calls the first unlock returns TRUE and
    // the second FALSE. The count does not hold back GlobalFree.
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
    // The owner is not compared, so a second open fails for the same window too.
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
    // The clipboard is already closed and the flag cleared when the viewers hear of it, so a
    // viewer can open the clipboard and read it while handling WM_DRAWCLIPBOARD.
    if (g_changed) {
        g_changed = false;
        TellViewers();
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_open)
        return FALSE;
    SetText(nullptr);
    g_offersText = false;
    g_other = false;
    g_changed = true;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL mem) {
    if (!g_open || !mem)
        return nullptr;
    g_changed = true;
    if (format == CF_TEXT) {
        SetText(mem);
        g_offersText = false;
        if (Screen* s = GetScreen()) {
            winsys::ScreenTurn turn;
            const char* p = Data(mem);
            // The length is bounded by the block's size, so a text without a terminator is not
            // read past its end.
            s->SetClipboardText(std::string(p, strnlen(p, Header(mem)->size)));
        }
    } else {
        // Of other formats only the fact that they are there is kept; GetClipboardData has nothing
        // to give for them.
        g_other = true;
        GlobalFree(mem);
    }
    return mem;
}

HGLOBAL GetClipboardData(UINT format) {
    if (!g_open || format != CF_TEXT)
        return nullptr;
    if (!g_text && g_offersText) {
        // Rendered on demand, and kept until the content changes.
        std::string text;
        if (!OfferedTextStart(text, std::string::npos - 1))
            return nullptr;
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
        if (!mem)
            return nullptr;
        std::memcpy(Data(mem), text.c_str(), text.size() + 1);
        // g_text is empty here, so nothing has to be freed. The viewers are not told, because the
        // content is the same, now merely held here.
        g_text = mem;
    }
    return g_text;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format == CF_TEXT || format == CF_OEMTEXT)
        return g_text || g_offersText ? TRUE : FALSE;
    return g_other ? TRUE : FALSE;
}

int GetClipboardText(char* buffer, int size) {
    if (!g_open || !buffer || size < 1)
        return -1;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    if (g_text) {
        const char* p = Data(g_text);
        std::size_t n = strnlen(p, std::min<std::size_t>(Header(g_text)->size, room));
        std::memcpy(buffer, p, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    std::string text;
    // The text comes back no longer than room, so it and its terminator fit: a size of 10 asks for
    // 9 characters.
    if (!OfferedTextStart(text, room))
        return -1;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<int>(text.size());
}

HWND SetClipboardViewer(HWND hwnd) {
    HWND old = g_firstViewer;
    g_firstViewer = hwnd;
    return old;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
    // When the first viewer leaves, the head is simply replaced and no message is sent. Otherwise
    // the first viewer gets both handles, to mend the link further down.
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
        // Without memory the old content stays and no viewer is told.
        if (!mem)
            return;
        std::memcpy(Data(mem), text->c_str(), text->size() + 1);
        SetText(mem);
        g_other = false;
    } else {
        SetText(nullptr);
        g_other = true;
    }
    g_offersText = false;
    TellViewers();
}

void ClipboardOfferedFromOutside(bool text) {
    // The held text must go, because readers prefer g_text and would go on giving out the old text
    // instead of the new offer.
    SetText(nullptr);
    g_offersText = text;
    g_other = !text;
    TellViewers();
}

// Works without opening the clipboard. Offered text is not stored in g_text here, since it may be
// cut short and GetClipboardData must give the whole.
bool ClipboardCurrentText(std::string& text) {
    if (g_text) {
        const char* p = Data(g_text);
        text.assign(p, strnlen(p, Header(g_text)->size));
        return true;
    }
    return OfferedTextStart(text, kClipboardReportChars);
}
