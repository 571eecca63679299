// What the scripted drivers read from a command line: the words after the
// verb, numbers in C notation and messages by name or number.
#include "tools/script/script_reader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One command line and what is left of it once the verb and skip further words are passed over.
struct AfterCase {
    const char* text;
    int skip;
    const char* after;
};

// With skip 1 the verb, NAME and the blanks and tabs after each are passed, so what is left starts
// at the quote. From there on the text is taken as it stands: the quotes and the two blanks
// between the quoted words survive.
const AfterCase kAfterCases[] = {
    {"symbol NAME some text", 1, "some text"},
    {"symbol  NAME \t  \"quoted  text\"", 1, "\"quoted  text\""},
    {"symbol NAME", 1, ""},
    {"symbol NAME   ", 1, ""},
    {"list L [1, 2]", 1, "[1, 2]"},
    {"type 427 abc", 0, "427 abc"},
    {"print", 0, ""},
};

TEST(ScriptLine, AfterSkipsTheVerbAndWordsWithTheirBlanks) {
    for (const AfterCase& c : kAfterCases)
        EXPECT_EQ(ParseScriptLine(c.text, 1).After(c.skip), c.after) << c.text;
}

// Exactly one blank after the verb is dropped, be it a space or a tab. Of the two spaces in "type
// a b" the second belongs to the text, so text to be typed can begin with a blank.
TEST(ScriptLine, RestKeepsAllButTheFirstBlank) {
    EXPECT_EQ(ParseScriptLine("type  a b", 1).Rest(), " a b");
    EXPECT_EQ(ParseScriptLine("type\t1", 1).Rest(), "1");
    EXPECT_EQ(ParseScriptLine("close", 1).Rest(), "");
}

struct NumberCase {
    const char* text;
    bool ok;
    long value;
};

// The prefix picks the base: 0x1F is 31 and 010 is octal 8. An empty text, or a letter after the
// digits, fails the whole word rather than giving the part that could be read.
const NumberCase kNumberCases[] = {
    {"0", true, 0},
    {"-7", true, -7},
    {"0x1F", true, 31},
    {"010", true, 8},
    {"", false, 0},
    {"12a", false, 0},
    {"99999999999999999999", false, 0}, // out of range
};

TEST(ScriptNumber, WholeNumbersInCNotationWithNothingAfter) {
    for (const NumberCase& c : kNumberCases) {
        // The value is compared only when the read succeeds, so the test sets no rule for what a
        // failed read leaves in v.
        long v = -1;
        EXPECT_EQ(ParseScriptNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// The third member lets a name take an offset, as in WM_USER+5. The names in kDialog leave it out,
// and there WM_COMMAND+1 is refused.
const ScriptMessageName kUser[] = {{"WM_USER", WM_USER, true}};
const ScriptMessageName kDialog[] = {{"WM_COMMAND", WM_COMMAND}, {"WM_INITDIALOG", WM_INITDIALOG}};

struct MessageCase {
    const char* text;
    bool user; // read with kUser (else kDialog)
    bool ok;
    long value;
};

const MessageCase kMessageCases[] = {
    {"WM_USER", true, true, WM_USER},
    {"WM_USER+5", true, true, WM_USER + 5},
    {"WM_USER+0x10", true, true, WM_USER + 16},
    {"WM_USER+", true, false, 0},
    {"WM_USERx", true, false, 0},
    {"WM_USER+5x", true, false, 0},
    {"273", true, true, 273},
    {"WM_COMMAND", true, false, 0}, // not a name of this table
    {"WM_COMMAND", false, true, WM_COMMAND},
    {"WM_INITDIALOG", false, true, WM_INITDIALOG},
    {"WM_COMMAND+1", false, false, 0}, // no offsets from it
    {"0x111", false, true, 0x111},
    {"WM_USER", false, false, 0},
};

TEST(ScriptMessage, NamesOfTheTableOrNumbers) {
    for (const MessageCase& c : kMessageCases) {
        long v = -1;
        // The choice is between two calls, not two tables: arrays of one and two entries in a
        // single conditional would decay to pointers and lose their lengths.
        bool ok =
            c.user ? ParseScriptMessage(c.text, kUser, v) : ParseScriptMessage(c.text, kDialog, v);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ScriptReader, SkipsBlankAndCommentLinesAndCountsEveryLine) {
    // The lines are 1 empty, 2 a comment, 3 print, 4 a tab, 5 an indented comment and 6 click.
    // Skipped lines still count, so the two commands carry the numbers 3 and 6.
    std::istringstream in("\n# a comment\n  print\r\n\t\n  # another\nclick 5 \n");
    ScriptReader reader(in);
    const ScriptLine* line = reader.Peek();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->number, 3);
    EXPECT_EQ(line->text, "print");
    EXPECT_EQ(reader.Peek(), line); // looking again reads nothing more
    // Only Take moves past the line that Peek holds; the next Peek then reads on to the next
    // command.
    reader.Take();
    line = reader.Peek();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->number, 6);
    EXPECT_EQ(line->verb, "click");
    EXPECT_EQ(line->args, std::vector<std::string>{"5"});
    reader.Take();
    EXPECT_EQ(reader.Peek(), nullptr);
}

} // namespace
