// Our stand-in for the system help viewer (WinHelp).
//
// A help file is a book of HTML pages (UTF-8) that a program registers under
// the file's name ("VEXILO.HLP"); the viewer itself brings the book
// "WINHELP.HLP", its own help on using help. WinHelp keeps the viewer's
// state here and asks the screen to show it: the Qt screen opens a help
// window with contents and search (platform/qt/help_window.cpp); the
// in-memory screen shows nothing, and tests read the state with
// HelpViewer().
#pragma once

#include "platform/win.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using ULONG_PTR = std::uintptr_t;

// Commands of WinHelp.
constexpr UINT HELP_CONTEXT = 0x0001;    // data: a page's context number
constexpr UINT HELP_QUIT = 0x0002;       // the viewer closes unless other windows use it
constexpr UINT HELP_INDEX = 0x0003;      // the contents page
constexpr UINT HELP_CONTENTS = 0x0003;   // the same
constexpr UINT HELP_HELPONHELP = 0x0004; // "WINHELP.HLP", contents (file is ignored)
constexpr UINT HELP_KEY = 0x0101;        // data: a keyword (const char*); its page
constexpr UINT HELP_PARTIALKEY = 0x0105; // data: the start of a keyword (const char*)

// One page of a help book.
struct HelpPage {
    const char* name;     // the page's file name without ".html": "stack"
    const char* title;    // its <title>
    const char* keywords; // search keywords, separated by ";"
    int context;          // its context number for HELP_CONTEXT, 0 for none
    const char* html;     // the page (UTF-8)
};

// A help file: its pages in the order of its contents.
struct HelpBook {
    const char* fileName; // "VEXILO.HLP"
    const char* title;    // the viewer's caption
    const char* contents; // the name of the contents page
    const HelpPage* pages;
    std::size_t pageCount;
};

// Registers a book under its file name (compared without regard to case).
// The book must live for the rest of the process. A second book of the
// same name replaces the first.
void RegisterHelpFile(const HelpBook* book);
// The book registered under the name (a directory part is ignored), or
// nullptr. "WINHELP.HLP" is always there.
const HelpBook* FindHelpFile(const char* fileName);
const HelpPage* FindHelpPage(const HelpBook* book, const std::string& name);
// The pages whose keywords start with key (ASCII case ignored), as
// (keyword, page) pairs sorted by keyword; every keyword when key is empty.
std::vector<std::pair<std::string, const HelpPage*>> SearchHelp(const HelpBook* book,
                                                                const std::string& key);

// Starts the help viewer for the owner window with a command; returns at
// once. TRUE when the command was carried out; FALSE for a file that is not
// registered, a page that it has no page for, or an unknown command. An
// exact keyword (HELP_KEY), or a partial one that only one page's keywords
// begin with (HELP_PARTIALKEY), shows that page; otherwise the viewer opens
// its search with the key filled in.
BOOL WinHelp(HWND owner, const char* fileName, UINT command, ULONG_PTR data);

// What the viewer shows.
struct HelpViewerState {
    bool open = false;
    std::string file;       // the registered name of the book shown
    std::string page;       // the name of the page shown
    bool searching = false; // the search is open
    std::string search;     // the key in the search
    std::set<HWND> users;   // the windows that asked for help since it opened
};
const HelpViewerState& HelpViewer();

// For the screens: the person closed the help window, or moved to another
// page in it.
void HelpViewerClosed();
void HelpViewerShowsPage(const std::string& page);
