// What the build's compilers write: C++ literals that hold exactly their
// bytes, and generated files put in place whole.
#include "tools/codegen/cpp_literal.h"
#include "tools/codegen/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// With lines set, the literal is split after each newline into adjacent pieces, which the compiler
// joins again; otherwise a newline is written as \012.
struct LiteralCase {
    const char* bytes;
    bool lines;
    const char* literal;
};

// In the last case the text ends in a newline, so an empty piece "" closes the literal.
const LiteralCase kLiteralCases[] = {
    {"", false, "\"\""},
    {"Sqrt", false, "\"Sqrt\""},
    {"a\"b\\c", false, "\"a\\\"b\\\\c\""},
    {"x<y?"
     "?=",
     false, "\"x<y\\?\\?=\""}, // no trigraph can form
    {"\x01"
     "9",
     false, "\"\\0019\""}, // three octal digits: the 9 after it stays a 9
    {"\xF7\x7F", false, "\"\\367\\177\""},
    {"one\ntwo", false, "\"one\\012two\""},
    {"one\ntwo\n", true, "\"one\\n\"\n    \"two\\n\"\n    \"\""},
};

TEST(CppLiteral, StringLiteralsHoldExactlyTheirBytes) {
    for (const LiteralCase& c : kLiteralCases)
        EXPECT_EQ(CppStringLiteral(c.bytes, c.lines), c.literal) << c.literal;
}

// Each number has a comma after it, the last one too, and an empty array has no number line. The
// 25 bytes give one full line of 24 and a second line with a single number.
TEST(CppLiteral, ByteArraysHold24NumbersALine) {
    EXPECT_EQ(CppByteArray({}), "{\n}");
    EXPECT_EQ(CppByteArray({0, 255, 7}), "{\n    0,255,7,\n}");
    std::vector<unsigned char> bytes(25, 1);
    std::string lineOf24;
    for (int i = 0; i < 24; ++i)
        lineOf24 += "1,";
    EXPECT_EQ(CppByteArray(bytes), "{\n    " + lineOf24 + "\n    1,\n}");
}

// Binary mode keeps line ends as they are on disk, so the comparison is byte for byte.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReplaceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vexilo-codegen-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ReplaceFileTest, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    fs::path out = dir_ / "out.cpp";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the replacement. It is longer than "new", so a file merely overwritten from its start would
    // show a leftover tail.
    std::ofstream(out) << "an older and longer text";
    EXPECT_EQ(ReplaceFile(out.string(), "new"), std::nullopt);
    EXPECT_EQ(Read(out), "new");
    EXPECT_FALSE(fs::exists(dir_ / "out.cpp.tmp"));
}

TEST_F(ReplaceFileTest, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
    fs::path out = dir_ / "missing" / "out.cpp";
    // The result names the path that failed. Here the parent directory doesn't exist, so the
    // temporary file already can't be opened and its name comes back.
    EXPECT_EQ(ReplaceFile(out.string(), "text"), out.string() + ".tmp");
    fs::create_directories(dir_ / "taken.cpp"); // a directory where the file goes
    fs::path taken = dir_ / "taken.cpp";
    // The file inside keeps the directory from being empty, so a file can't take its place. This
    // time the temporary file can be written and the last step fails: the result is the target's
    // own name, and the temporary file must be gone.
    std::ofstream(taken / "inside") << "kept";
    EXPECT_EQ(ReplaceFile(taken.string(), "text"), taken.string());
    EXPECT_FALSE(fs::exists(dir_ / "taken.cpp.tmp"));
    EXPECT_EQ(Read(taken / "inside"), "kept");
}

} // namespace
