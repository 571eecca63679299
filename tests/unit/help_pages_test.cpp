// The calculator's help file: every page is reachable from the contents,
// every topic of the calculator has its page, the program commands page
// names every command of the language, and the example programs do what
// their pages say when they run.
#include "calc_fixture.h"

#include "platform/winhelp.h"
#include "program/program.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

// These tests read the help book as data and check it from three sides: its own links and
// keywords, the interpreter's command lookup, and the calculator itself. Page hands out the HTML
// of a page by name, and the first group of tests follows links, searches keywords and looks for
// command names in it. The ExamplePrograms fixture goes further: Load cuts a program out of the
// examples page, writes it to a file and has the calculator read it, and the test then presses
// keys and looks at the stack, the variables and the display. A change to a program on that page
// therefore has to keep the results expected here.
extern const HelpBook VexiloHelp;

namespace {

// Turns the five entities used in the HTML back into characters, so that page text can be compared
// with command names or run as a program. "&amp;" comes last in the table: "&amp;lt;" then ends as
// the text "&lt;", whereas replacing it first would go on to make "<" of it.
std::string Unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#x27;", "'"}, {"&amp;", "&"}};
    for (auto& e : entities)
        for (std::size_t p; (p = s.find(e.first)) != std::string::npos;)
            s.replace(p, std::strlen(e.first), e.second);
    return s;
}

// A missing page gives an empty string rather than a null pointer, so callers can search the
// result without a check.
std::string Page(const char* name) {
    const HelpPage* p = FindHelpPage(&VexiloHelp, name);
    return p ? p->html : "";
}

TEST(HelpPages, EveryPageHasATitleKeywordsAndALinkFromTheContents) {
    EXPECT_STREQ(VexiloHelp.fileName, "VEXILO.HLP");
    std::string contents = Page(VexiloHelp.contents);
    ASSERT_FALSE(contents.empty());
    // Pages reachable from the contents, one link deep or two.
    std::set<std::string> reached = {VexiloHelp.contents};
    std::vector<std::string> todo = {VexiloHelp.contents};
    // The pattern stops at ".html", so a link with an anchor behind it counts as well. Only
    // lower-case letters and underscores are taken as a page name.
    std::regex link("href=\"([a-z_]+)\\.html");
    while (!todo.empty()) {
        // The page is copied into a local string before its name is popped. The iterators below
        // point into that string, so it has to live as long as the inner loop.
        std::string html = Page(todo.back().c_str());
        todo.pop_back();
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
             it != std::sregex_iterator(); ++it)
            if (reached.insert((*it)[1].str()).second)
                todo.push_back((*it)[1].str());
    }
    for (std::size_t i = 0; i < VexiloHelp.pageCount; ++i) {
        const HelpPage& p = VexiloHelp.pages[i];
        SCOPED_TRACE(p.name);
        EXPECT_GT(std::strlen(p.title), 3u);
        // Keywords are separated by semicolons, so one semicolon means at least two of them.
        EXPECT_NE(std::string(p.keywords).find(';'), std::string::npos) << "a few keywords";
        EXPECT_TRUE(reached.count(p.name)) << "not reachable from the contents";
    }
}

TEST(HelpPages, EveryTopicHasItsPage) {
    const char* topics[] = {"keypad",      "entry",        "stack",          "operations",
                            "display",     "registers",    "complex",        "statistics",
                            "clipboard",   "messages",     "display_dialog", "angle_dialog",
                            "base_dialog", "clear_dialog", "convert",        "probability",
                            "parts",       "flags",        "memory_dialog",  "about_dialog",
                            "programs",    "commands",     "examples",       "statefile"};
    for (const char* t : topics)
        EXPECT_NE(FindHelpPage(&VexiloHelp, t), nullptr) << t;
}

TEST(HelpPages, TheSearchFindsTheCalculatorsWords) {
    const struct {
        const char* key;
        const char* page;
    } cases[] = {{"vexilo.ini", "statefile"}, {"isg", "commands"},
                 {"cmplx", "complex"},        {"Fahrenheit", "convert"},
                 {"paste", "clipboard"},      {"standard dev", "statistics"},
                 {"DIVISION BY", "messages"}, {"hexadecimal", "display"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        bool found = false;
        // The expected page only has to be among the hits, since other pages may share the
        // keyword. Part of a keyword is enough, as "standard dev" shows.
        for (auto& [word, page] : SearchHelp(&VexiloHelp, c.key))
            found = found || std::string(page->name) == c.page;
        EXPECT_TRUE(found);
    }
}

// Undo has its page, found by its chords and linked from the menu's help.
TEST(HelpPages, UndoHasItsPage) {
    ASSERT_NE(FindHelpPage(&VexiloHelp, "undo"), nullptr);
    EXPECT_NE(Page("keypad").find("href=\"undo.html\""), std::string::npos);
    for (const char* key : {"undo", "Ctrl+Z", "redo"}) {
        SCOPED_TRACE(key);
        bool found = false;
        for (auto& [word, page] : SearchHelp(&VexiloHelp, key))
            found = found || std::string(page->name) == "undo";
        EXPECT_TRUE(found);
    }
}

// Every command of the program language, as the interpreter knows it.
TEST(HelpPages, TheCommandsPageNamesEveryCommand) {
    const char* commands[] = {
        "sqrt",       "e^x",        "ln",        "y^x",       "inv",       "sum",       "reg",
        "sin",        "cos",        "tan",       "enter",     "xuy",       "sign",      "/",
        "x",          "-",          "+",         "x^2",       "10^x",      "log",       "%",
        "%chg",       "sum-",       "Pi",        "asin",      "acos",      "atan",      "lastx",
        "stop",       "sto",        "rcl",       "view",      "rem",       "program",   "samples",
        "xsum",       "ysum",       "x^2sum",    "y^2sum",    "xysum",     "xmean",     "ymean",
        "xwmean",     "sx",         "sy",        "slope",     "inter",     "corr",      "sf",
        "cf",         "fs?",        "x<>y?",     "x<y?",      "x>y?",      "x=y?",      "x<>0?",
        "x<0?",       "x>0?",       "x=0?",      "isg",       "dse",       "gto",       "xeq",
        "sinh",       "cosh",       "tanh",      "cmplx",     "polarrect", "rectpolar", "degtorad",
        "radtodeg",   "gradtorad",  "radtograd", "gradtodeg", "degtograd", "hmstodec",  "dectohms",
        "degftodegc", "degctodegf", "centtoin",  "intocent",  "metertoyd", "ydtometer", "kmtomile",
        "miletokm",   "metertoft",  "fttometer", "lbtokilo",  "kilotolb",  "gmtooz",    "oztogm",
        "hex",        "dec",        "oct",       "bin",       "all",       "fix",       "sci",
        "deg",        "rad",        "grad",      "ip",        "fp",        "rnd",       "abs",
        "cn,r",       "pn,r",       "x!",        "random",    "seed",      "beep",      "input",
        "pse"};
    // Unescaped once for the whole loop: names such as "x<>y?" stand in the HTML with entities and
    // would not be found otherwise.
    std::string page = Unescape(Page("commands"));
    for (const char* c : commands) {
        SCOPED_TRACE(c);
        const ProgramCommand* cmd = MatchProgramLine(c, static_cast<int>(std::strlen(c)));
        // This has to be an ASSERT, because the next check reads through the pointer.
        ASSERT_NE(cmd, nullptr) << "not a command of the language";
        // Many names begin with another one, such as "sin" and "sinh" or "sum" and "sum-".
        // Comparing the mnemonic shows that the whole line was matched and not just its beginning.
        EXPECT_STREQ(cmd->mnemonic, c);
        // The closing tag is not part of the search, so the code element may hold more text after
        // the command.
        EXPECT_NE(page.find(std::string("<code>") + c), std::string::npos) << "not documented";
    }
    // The structure words that the interpreter handles itself.
    for (const char* c : {"lbl", "rtn"})
        EXPECT_NE(page.find(std::string("<code>") + c), std::string::npos) << c;
}

class ExamplePrograms : public CalcFixture {
  protected:
    // The program of <pre id="prog-NAME"> on the examples page, loaded.
    void Load(const std::string& name) {
        // A failed ASSERT in here leaves only Load, not the test that called it; the checks after
        // the call still run.
        std::string html = Page("examples");
        std::string open = "<pre id=\"prog-" + name + "\">";
        std::size_t a = html.find(open);
        ASSERT_NE(a, std::string::npos) << name;
        a += open.size();
        // Searching from the end of the opening tag finds the close of this program and not that
        // of an earlier one.
        std::size_t b = html.find("</pre>", a);
        std::filesystem::path file = dir_ / (name + ".txt");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the calculator reads it.
        std::ofstream(file, std::ios::binary) << Unescape(html.substr(a, b - a));
        screen_.QueueFileAnswer(file.string());
        // With no program held, r/s asks for a file and reads it without running it. The answer
        // must be queued before, and the test needs another r/s, or xeq with a label, to start the
        // program.
        Command(136);
        ASSERT_TRUE(ProgramHeld());
    }
    // Types a number (a leading "-" is the sign key after the digits), then
    // presses r/s.
    void Answer(const char* number) {
        bool negative = *number == '-';
        // Adding the bool skips the sign: for "-3" the loop starts at "3", and the sign key
        // follows below. Digits are sent as their own character codes, while the point has the
        // code 110.
        for (const char* p = number + negative; *p; ++p)
            Command(*p == '.' ? 110 : *p);
        if (negative)
            Command(71);
        Command(136);
    }
    void Type(const char* digits) {
        for (const char* p = digits; *p; ++p)
            Command(*p);
    }
    Real X() const { return State.Stack[0]; }
    Real Y() const { return State.Stack[1]; }
    // Takes a lower-case letter: 'a' is index 0 and 'e' is index 4.
    Real Var(char letter) const { return State.Variables[letter - 'a']; }
};

TEST_F(ExamplePrograms, Quadratic) {
    Load("quadratic");
    Command(136); // runs to the first input
    EXPECT_EQ(Text(IDC_PROMPT), "input A??");
    // The answers are the coefficients of x^2 - 3x + 2. The discriminant is 9 - 8 = 1, so the
    // roots are (3 + 1) / 2 = 2 and (3 - 1) / 2 = 1, kept in E and F.
    Answer("1");
    Answer("-3");
    Answer("2");
    EXPECT_EQ(Text(IDC_DISPLAY), " 2");
    EXPECT_EQ(Text(IDC_LASTKEY), "view E");
    Command(136);
    EXPECT_EQ(Text(IDC_DISPLAY), " 1");
    EXPECT_EQ(Var('e'), 2);
    EXPECT_EQ(Var('f'), 1);
}

TEST_F(ExamplePrograms, CountingLoop) {
    Load("sum");
    Type("10");
    Command(216); // xeq
    Command(81);  // A
    // 1 + 2 + ... + 10 = 10 * 11 / 2 = 55.
    EXPECT_EQ(X(), 55);
    EXPECT_EQ(Text(IDC_DISPLAY), " 55");
}

TEST_F(ExamplePrograms, Subroutine) {
    Load("circle");
    Type("2");
    Command(216);
    Command(81);
    // For radius 2 the area and the circumference are both 4 pi, so this run cannot tell x from y.
    // Radius 1 below can: the area, pi, is in x and the circumference, 2 pi, in y. The tolerances
    // leave room for rounding to double.
    EXPECT_NEAR(static_cast<double>(X()), 4 * M_PI, 1e-14);
    EXPECT_NEAR(static_cast<double>(Y()), 4 * M_PI, 1e-14);
    Type("1");
    Command(216);
    Command(81);
    EXPECT_NEAR(static_cast<double>(X()), M_PI, 1e-15);
    EXPECT_NEAR(static_cast<double>(Y()), 2 * M_PI, 1e-15);
}

TEST_F(ExamplePrograms, IndexRegister) {
    Load("squares");
    Command(136);
    for (char r = 'a'; r <= 'e'; ++r)
        EXPECT_EQ(Var(r), (r - 'a' + 1) * (r - 'a' + 1)) << r;
    // A to E hold 1, 4, 9, 16 and 25. F still being 0 shows that the loop stopped after the fifth
    // register.
    EXPECT_EQ(Var('f'), 0);
    EXPECT_EQ(Text(IDC_PROGSTATUS), "idle");
}

TEST_F(ExamplePrograms, CompoundInterest) {
    Load("interest");
    Command(136);
    Answer("1000");
    Answer("5");
    Answer("10");
    // 1000 * 1.05^10 is 1628.8946..., shown with two decimals. The test never sets the display
    // mode, so "fix 2" comes from the program.
    EXPECT_EQ(Text(IDC_DISPLAY), " 1628.89");
    EXPECT_EQ(Text(IDC_MODEIND), "fix 2");
}

TEST_F(ExamplePrograms, ComplexProduct) {
    Load("complex");
    Command(136);
    for (const char* v : {"3", "4", "1", "2"})
        Answer(v);
    // (3 + 4i)(1 + 2i) = (3 - 8) + (6 + 4)i, with the real part in x and the imaginary part in y.
    EXPECT_EQ(X(), -5);
    EXPECT_EQ(Y(), 10);
}

TEST_F(ExamplePrograms, ConversionAgainAndAgain) {
    Load("celsius");
    Command(136);
    Answer("100");
    // 100 * 9 / 5 + 32 = 212, and 37 gives 98.6 in the same way.
    EXPECT_EQ(Text(IDC_DISPLAY), " 212");
    Command(136); // asks again, offering 100
    EXPECT_EQ(Text(IDC_PROMPT), "input C??");
    EXPECT_EQ(Text(IDC_DISPLAY), " 100");
    Answer("37");
    EXPECT_EQ(Text(IDC_DISPLAY), " 98.6");
}

} // namespace
