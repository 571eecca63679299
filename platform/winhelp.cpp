/*
 * Finds help books and their pages, and keeps the state of a single help viewer that all windows
 * share. WinHelp turns a command into a book and a page or a search, and Show records that in
 * g_viewer before it passes it to the screen. The screen reports back through HelpViewerClosed and
 * HelpViewerShowsPage, so the state follows what the person does in the window. Books are kept by
 * pointer and must outlive their registration. Without a screen the state is still kept, but
 * nothing is displayed.
 */
#include "platform/winhelp.h"

#include "platform/screen.h"
#include "platform/window_system.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Makes the key under which books are stored and looked up. Everything up to the last slash,
// backslash or colon goes, so "C:\HELP\vexilo.hlp" and "VEXILO.HLP" name the same book.
std::string UpperName(std::string_view s) {
    std::size_t slash = s.find_last_of("/\\:");
    if (slash != std::string_view::npos)
        s.remove_prefix(slash + 1);
    std::string out(s);
    for (char& c : out)
        c = Upper(c);
    return out;
}

std::string UpperText(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = Upper(c);
    return out;
}

// An empty key matches any text, which is how a search with an empty key lists every keyword.
bool StartsWith(std::string_view text, std::string_view key) {
    if (key.size() > text.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (Upper(text[i]) != Upper(key[i]))
            return false;
    return true;
}

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The viewer's help on using help.
const HelpPage kHelpOnHelpPages[] = {
    {"contents", "How to Use Help", "help;contents;search;back;using help", 0,
     R"(<html><head><title>How to Use Help</title></head><body>
<h1>How to Use Help</h1>
<p>The help window shows the pages of a program's help. Its left side has two
tabs; its right side shows the page you chose.</p>
<h2>Contents</h2>
<p>The <b>Contents</b> tab lists every page of the help in its order. Click a
page to read it. Underlined words in a page are links: click one to go to the
page it names.</p>
<h2>Search</h2>
<p>The <b>Search</b> tab finds pages by their keywords. Type the first letters
of a word: the list shows every keyword that begins with them. Choose a keyword
(click it, or press Enter for the first one) to show its page.</p>
<h2>Going back</h2>
<p><b>Back</b> returns to the page you read before; <b>Forward</b> goes the other
way again. <b>Contents</b> shows the program's first page.</p>
<h2>Closing help</h2>
<p>Close the help window with its close button, or with Escape. A program also
closes its help when it ends.</p>
</body></html>)"},
};

const HelpBook kHelpOnHelp = {"WINHELP.HLP", "How to Use Help", "contents", kHelpOnHelpPages,
                              sizeof kHelpOnHelpPages / sizeof kHelpOnHelpPages[0]};

std::map<std::string, const HelpBook*>& Books() {
    // Built at the first call, so a book can be registered even while static objects are still
    // being initialised.
    static std::map<std::string, const HelpBook*> books = {{"WINHELP.HLP", &kHelpOnHelp}};
    return books;
}

HelpViewerState g_viewer;

void Show(HWND owner, const HelpBook* book, const std::string& page, const std::string* search) {
    // A viewer that was closed starts with a fresh set of users; an open one keeps those it has
    // and adds the new owner.
    if (!g_viewer.open)
        g_viewer.users.clear();
    g_viewer.open = true;
    g_viewer.file = book->fileName;
    g_viewer.page = page;
    // The pointer carries the choice: null shows a page, while a pointer to an empty string opens
    // the search with no key.
    g_viewer.searching = search != nullptr;
    g_viewer.search = search ? *search : std::string();
    if (owner)
        g_viewer.users.insert(owner);
    if (Screen* s = GetScreen()) {
        winsys::ScreenTurn turn;
        s->ShowHelp(owner, g_viewer.file, page, search);
    }
}

} // namespace

void RegisterHelpFile(const HelpBook* book) {
    if (book && book->fileName)
        Books()[UpperName(book->fileName)] = book;
}

const HelpBook* FindHelpFile(const char* fileName) {
    if (!fileName)
        return nullptr;
    auto it = Books().find(UpperName(fileName));
    return it == Books().end() ? nullptr : it->second;
}

const HelpPage* FindHelpPage(const HelpBook* book, const std::string& name) {
    if (!book)
        return nullptr;
    for (std::size_t i = 0; i < book->pageCount; ++i)
        if (UpperText(book->pages[i].name) == UpperText(name))
            return &book->pages[i];
    return nullptr;
}

std::vector<std::pair<std::string, const HelpPage*>> SearchHelp(const HelpBook* book,
                                                                const std::string& key) {
    std::vector<std::pair<std::string, const HelpPage*>> out;
    if (!book)
        return out;
    std::string_view k = Trim(key);
    for (std::size_t i = 0; i < book->pageCount; ++i) {
        std::string_view words = book->pages[i].keywords ? book->pages[i].keywords : "";
        while (!words.empty()) {
            std::size_t semi = words.find(';');
            // Without a semicolon the position is npos and substr takes all that is left, so the
            // last keyword needs no separator after it. Empty entries are skipped below.
            std::string_view word = Trim(words.substr(0, semi));
            words = semi == std::string_view::npos ? std::string_view() : words.substr(semi + 1);
            if (!word.empty() && StartsWith(word, k))
                out.emplace_back(std::string(word), &book->pages[i]);
        }
    }
    // A page appears once for each of its keywords that match. The stable sort keeps pages with
    // the same keyword in the book's order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return UpperText(a.first) < UpperText(b.first);
    });
    return out;
}

BOOL WinHelp(HWND owner, const char* fileName, UINT command, ULONG_PTR data) {
    // Handled before the book is looked up, so the file name does not matter here, and it succeeds
    // even if no viewer is open.
    if (command == HELP_QUIT) {
        if (!g_viewer.open)
            return TRUE;
        g_viewer.users.erase(owner);
        // The viewer closes only when its last user has gone: if two windows asked for help, the
        // first HELP_QUIT just takes one off the list.
        if (g_viewer.users.empty()) {
            g_viewer = HelpViewerState{};
            if (Screen* s = GetScreen()) {
                winsys::ScreenTurn turn;
                s->CloseHelp();
            }
        }
        return TRUE;
    }
    const HelpBook* book =
        FindHelpFile(command == HELP_HELPONHELP ? kHelpOnHelp.fileName : fileName);
    if (!book)
        return FALSE;
    switch (command) {
    case HELP_CONTENTS:
    case HELP_HELPONHELP:
        Show(owner, book, book->contents, nullptr);
        return TRUE;
    case HELP_CONTEXT:
        // Context 0 marks a page without a number, so such pages are passed over and a request for
        // 0 finds nothing.
        for (std::size_t i = 0; i < book->pageCount; ++i)
            if (book->pages[i].context != 0 &&
                static_cast<ULONG_PTR>(book->pages[i].context) == data) {
                Show(owner, book, book->pages[i].name, nullptr);
                return TRUE;
            }
        return FALSE;
    case HELP_KEY:
    case HELP_PARTIALKEY: {
        std::string key = data ? reinterpret_cast<const char*>(data) : "";
        auto found = SearchHelp(book, key);
        const HelpPage* only = nullptr;
        // Stays true for a partial key only while all matches lead to one page. A blank key starts
        // as false, so it opens the search even in a book with a single page.
        bool one = !Trim(key).empty() && !found.empty();
        for (auto& f : found) {
            bool exact = UpperText(f.first) == UpperText(Trim(key));
            // An exact keyword settles it at once. If several pages share the keyword, the first
            // in the book's order is shown.
            if (command == HELP_KEY && exact) {
                only = f.second;
                break;
            }
            if (command == HELP_PARTIALKEY) {
                // Several keywords of the same page are no conflict. In the help on help, "c"
                // matches only "contents" and shows its page directly.
                if (only && only != f.second)
                    one = false;
                only = f.second;
            }
        }
        if (command == HELP_KEY ? only != nullptr : one && only) {
            Show(owner, book, only->name, nullptr);
            return TRUE;
        }
        // With no single answer the search opens beside the page already shown, if the viewer has
        // this book open, and otherwise beside the contents page.
        Show(owner, book,
             g_viewer.open && g_viewer.file == book->fileName ? g_viewer.page : book->contents,
             &key);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

const HelpViewerState& HelpViewer() {
    return g_viewer;
}

void HelpViewerClosed() {
    // Forgets the users as well, so a later HELP_QUIT finds the viewer closed and has nothing to
    // do.
    g_viewer = HelpViewerState{};
}

void HelpViewerShowsPage(const std::string& page) {
    // A report that arrives after the viewer has closed is ignored, so it cannot leave a page in
    // the cleared state.
    if (g_viewer.open) {
        g_viewer.page = page;
        g_viewer.searching = false;
    }
}
