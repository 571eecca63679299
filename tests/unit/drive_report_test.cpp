// The texts of vexilo-drive's reports: JSON strings in UTF-8, written as the
// reports have always written them.
#include "tools/drive/report.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* ansi;
    const char* json;
};

const TextCase kTextCases[] = {
    {"", "\"\""},
    {" 5_", "\" 5_\""},
    {"\"", "\"\\\"\""},
    {"\\", "\"\\\\\""},
    {"\\b", "\"\\\\b\""}, // a backslash before b stays a backslash
    {"\n\r\t", "\"\\n\\r\\t\""},
    {"\b\f\x01\x1f", "\"\\u0008\\u000c\\u0001\\u001f\""},
    {"\x7f", "\"\x7f\""},
    {"12\xF7"
     "3\xB7",
     "\"12\xC3\xB7"
     "3\xC2\xB7\""}, // Windows ANSI becomes UTF-8
};

TEST(DriveReport, TextsAreJsonStringsWithTheControlCharactersEscaped) {
    for (const TextCase& c : kTextCases)
        EXPECT_EQ(ReportString(c.ansi), c.json) << c.json;
}

} // namespace
