/*
 * Turns a registered help book into HTML files under the user's local application data and names
 * the one to open. The first request for a book in a run writes all its pages, and later requests
 * reuse them through a set of finished directories that lasts as long as the process. A search
 * request also builds a page from the book's keywords, with a script that filters them in the
 * browser.
 */
#include "platform/win32/help_pages.h"

#include "platform/filewrite.h"
#include "platform/win32/native_system.h"
#include "platform/winhelp.h"

#include <set>

namespace {

// Makes text fit for HTML content and double-quoted attributes: a<b becomes a&lt;b. The text is
// read once, so an ampersand that the escaping adds is not escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The books written by this run.
std::set<std::string>& Written() {
    static std::set<std::string> written;
    return written;
}

} // namespace

std::string HelpSearchPage(const std::string& bookFile, const std::string& key) {
    const HelpBook* book = FindHelpFile(bookFile.c_str());
    if (!book)
        return {};
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>Search: " +
                       Escaped(book->title ? book->title : "") + "</title></head>\n<body>\n";
    html += "<p><a href=\"" + std::string(book->contents ? book->contents : "contents") +
            ".html\">Contents</a></p>\n";
    html += "<h1>Search</h1>\n<p><label>Type a word: <input id=\"key\" value=\"" + Escaped(key) +
            "\" autofocus></label></p>\n<ul id=\"words\">\n";
    for (const auto& [keyword, page] : SearchHelp(book, "")) {
        html +=
            "<li><a href=\"" + Escaped(page->name) + ".html\">" + Escaped(keyword) + "</a></li>\n";
    }
    // The script calls narrow once at load, so a key already in the field filters the list before
    // anything is typed. Both sides are lowercased, and index 0 means the keyword begins with the
    // key.
    html += "</ul>\n<script>\nvar key = document.getElementById(\"key\");\n"
            "function narrow() {\n"
            "  var k = key.value.toLowerCase();\n"
            "  var items = document.getElementById(\"words\").getElementsByTagName(\"li\");\n"
            "  for (var i = 0; i < items.length; ++i)\n"
            "    items[i].style.display =\n"
            "      items[i].textContent.toLowerCase().indexOf(k) == 0 ? \"\" : \"none\";\n"
            "}\nkey.oninput = narrow;\nnarrow();\n</script>\n</body></html>\n";
    return html;
}

std::string WriteHelpPages(const std::string& bookFile, const std::string& page,
                           const std::string* search) {
    const HelpBook* book = FindHelpFile(bookFile.c_str());
    std::string base = w32::LocalAppData();
    if (!book || base.empty())
        return {};
    std::string name = book->fileName ? book->fileName : bookFile;
    // The name must be a single directory: "calc.hlp" becomes "calc_hlp", and a path separator
    // cannot start another level.
    for (char& c : name)
        if (c == '.' || c == '/' || c == '\\' || c == ':')
            c = '_';
    std::string dir = base + "/Vexilo/Help/" + name;
    if (!Written().count(dir)) {
        if (!w32::MakeDirectories(dir))
            return {};
        for (std::size_t i = 0; i < book->pageCount; ++i) {
            const HelpPage& p = book->pages[i];
            std::string html = p.html ? p.html : "";
            if (!SaveWholeFile((dir + "/" + p.name + ".html").c_str(), html.data(), html.size()))
                return {};
        }
        // Recorded only after every page is saved, so that a failure part way makes the next
        // request write the whole book again.
        Written().insert(dir);
    }
    if (search) {
        // A search page of its own for each key: the browser is handed a
        // file, which carries no key of its own.
        std::string html = HelpSearchPage(bookFile, *search);
        // Each search overwrites this one file, even when the pages themselves are already
        // written.
        std::string file = dir + "/search.html";
        if (!SaveWholeFile(file.c_str(), html.data(), html.size()))
            return {};
        return file;
    }
    return dir + "/" + (page.empty() ? std::string(book->contents) : page) + ".html";
}
