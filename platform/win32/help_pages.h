// The help viewer of the Win32 screen: the person's web browser. The pages
// of a registered help book (platform/winhelp.h) are written as files in
// the user's local application data (%LOCALAPPDATA%\Vexilo\Help\BOOK), with
// a search page made from the book's keywords, and the page asked for is
// opened with the program that Windows has for HTML files (ShellExecute).
#pragma once

#include <string>

// Writes the book's pages where they are not yet written by this run and
// returns the file to open: the page, or (with search) the search page for
// that key; empty when the book is not registered or cannot be written.
std::string WriteHelpPages(const std::string& bookFile, const std::string& page,
                           const std::string* search);

// The search page of a book: every keyword, each a link to its page, and a
// field that narrows the list to the keywords that begin with what is typed
// (first filled with key).
std::string HelpSearchPage(const std::string& bookFile, const std::string& key);
