// The help book written for the person's browser (platform/win32/help_pages.h).
#include "platform/win32/help_pages.h"

#include "platform/winhelp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The second page holds the awkward input: a "<" in a keyword, which the search page has to
// escape, and a two-byte UTF-8 character in its html, which has to reach the disk unchanged.
const HelpPage kPages[] = {
    {"contents", "Contents", "contents;index", 0, "<p>Contents: <a href=\"stack.html\">x</a></p>"},
    {"stack", "The stack", "stack;enter;x<y", 10, "<p>Stack \xC3\xA4</p>"},
};
// The 2 counts the entries of kPages and has to change with them. The "&" in the title is there
// for the escaping check.
const HelpBook kBook{"TESTHELP.HLP", "Test & help", "contents", kPages, 2};

// Binary mode keeps line ends as they are on disk, so the comparisons hold byte for byte. A file
// that cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HelpPagesForTheBrowser, AreWrittenInTheLocalApplicationData) {
    RegisterHelpFile(&kBook);
    // The book is asked for in lower case, yet the folder expected below is TESTHELP_HLP, in the
    // registered spelling.
    std::string file = WriteHelpPages("testhelp.hlp", "stack", nullptr);
    ASSERT_FALSE(file.empty());
    const char* local = std::getenv("LOCALAPPDATA");
    ASSERT_NE(local, nullptr);
    fs::path dir = fs::path(local) / "Vexilo" / "Help" / "TESTHELP_HLP";
    EXPECT_EQ(fs::path(file), dir / "stack.html");
    // The pages as the help compiler made them, byte for byte, links and all.
    EXPECT_EQ(Read(dir / "stack.html"), kPages[1].html);
    EXPECT_EQ(Read(dir / "contents.html"), kPages[0].html);
    // Without a page: the contents.
    EXPECT_EQ(fs::path(WriteHelpPages("TESTHELP.HLP", "", nullptr)), dir / "contents.html");
    EXPECT_EQ(WriteHelpPages("NOSUCH.HLP", "stack", nullptr), "");
}

TEST(HelpPagesForTheBrowser, TheSearchPageListsEveryKeywordWithItsPage) {
    RegisterHelpFile(&kBook);
    // The quote would end the value attribute early if it were not escaped.
    std::string key = "en\"ter";
    std::string file = WriteHelpPages("TESTHELP.HLP", "", &key);
    ASSERT_FALSE(file.empty());
    std::string html = Read(file);
    EXPECT_EQ(html, HelpSearchPage("TESTHELP.HLP", key));
    EXPECT_NE(html.find("<title>Search: Test &amp; help</title>"), std::string::npos);
    EXPECT_NE(html.find("value=\"en&quot;ter\""), std::string::npos);
    EXPECT_NE(html.find("<a href=\"stack.html\">enter</a>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"stack.html\">x&lt;y</a>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"contents.html\">index</a>"), std::string::npos);
}

} // namespace
