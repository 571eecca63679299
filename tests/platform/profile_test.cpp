// The private-profile calls on real INI files in a temporary directory.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a directory named after the process and the test, so that tests run side by side
// do not meet, and lets bare file names go there. The helpers put a file in place, read it back
// through the profile or straight from the disk, and compare what stands around it.
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vexilo-profile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetProfileDirectory(dir_.string());
    }
    void TearDown() override {
        SetProfileDirectory("");
        std::error_code ec;
        // A test may have taken the write permission from the directory and stopped before giving
        // it back; nothing in it could then be removed. The calls with an error code keep a
        // failure here from throwing.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    // A new file (a new inode) each time, as an editor saving it would make.
    void Put(const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so its text is written
        // out before the rename.
        std::ofstream(dir_ / "put.tmp", std::ios::binary) << text;
        fs::rename(dir_ / "put.tmp", dir_ / kName);
    }
    std::string File() {
        std::ifstream in(dir_ / kName, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Checks every read on the way: the returned length must be that of the text, and the byte
    // just behind the given size must keep its 'Z'. The buffer has 8 bytes more than the call is
    // told, so an overrun by a few bytes shows as a failed check.
    std::string Read(const char* section, const char* key, const char* def = "DEF",
                     int size = 100) {
        std::vector<char> buf(static_cast<std::size_t>(size) + 8, 'Z');
        int n = GetPrivateProfileString(section, key, def, buf.data(), size, kName);
        EXPECT_EQ(n, static_cast<int>(std::strlen(buf.data())));
        EXPECT_EQ(buf[static_cast<std::size_t>(size)], 'Z') << "wrote past the buffer";
        return std::string(buf.data());
    }
    // Writes are held back until this call, so a refusal to save shows here and not in the write
    // before it.
    bool Flush() { return WritePrivateProfileString(nullptr, nullptr, nullptr, kName) != FALSE; }
    // Counts what stands directly in the directory, subdirectories as one entry each. A result of
    // 1 after a save means that nothing was left beside the file.
    int FilesInDir() {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir_)) {
            (void)e;
            ++n;
        }
        return n;
    }

    // A directory of its own for one case of a table, where bare names go.
    fs::path CaseDir(const std::string& name) {
        fs::path d = dir_ / name;
        fs::create_directories(d);
        SetProfileDirectory(d.string());
        return d;
    }
    // The file in directory d reads as `read`, and a flush leaves everything
    // under d as it was, for the reason given.
    void ExpectLeftAlone(const fs::path& d, const char* read, ProfileRefusal why) {
        // Taken before the read, so that a file made or changed by reading would show as well. The
        // write that follows still succeeds, as it touches no file; it is the flush that must
        // refuse, and its reason is asked for right after.
        std::string before = TreeOf(d);
        EXPECT_EQ(Read("S", "k"), read);
        ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", kName));
        EXPECT_FALSE(Flush());
        EXPECT_EQ(ProfileFlushRefusal(kName), why);
        EXPECT_EQ(TreeOf(d), before) << "nothing is changed, made or left";
    }

    static std::string TreeOf(const fs::path& root);

    static constexpr const char* kName = "test.ini";
    fs::path dir_;
};

TEST_F(ProfileTest, MissingFileGivesTheDefaultWithoutItsBlanks) {
    char buf[10];
    // The default loses its outer blanks like a value from the file: " 0 " comes back as "0" with
    // length 1. A default of null counts as an empty text.
    EXPECT_EQ(GetPrivateProfileString("S", "k", " 0 ", buf, sizeof buf, kName), 1);
    EXPECT_STREQ(buf, "0");
    EXPECT_EQ(GetPrivateProfileString("S", "k", " ", buf, sizeof buf, kName), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetPrivateProfileString("S", "k", nullptr, buf, sizeof buf, kName), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 42, kName), 42u);
    EXPECT_FALSE(fs::exists(dir_ / kName)) << "reading creates no file";
}

struct ReadCase {
    const char* name;
    // A std::string, as one case has a zero byte in its text. That case gives the length 12
    // itself, because a plain literal would end at the zero.
    std::string file;
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(ProfileTest, ReadsByTheFileConventions) {
    // The last cases show that every value is judged by itself. Valid UTF-8 comes back in the ANSI
    // code page, \xC3\xB7 as \xF7, and a character the page lacks as one "?" whatever its length
    // in bytes. A value with a broken, overlong or out-of-range sequence is handed over byte by
    // byte, even when the value on the line before it was valid UTF-8.
    const ReadCase cases[] = {
        {"plain", "[S]\nk=v\n", "S", "k", "v"},
        {"section case", "[stack registers]\nk=v\n", "Stack Registers", "k", "v"},
        {"key case", "[S]\nSTACK[0]=v\n", "S", "Stack[0]", "v"},
        {"blanks around the value", "[S]\nk=  v w \t\n", "S", "k", "v w"},
        {"blanks around names", "[ S ]\n  k  =v\n", "S", "k", "v"},
        {"key ending in a blank", "[V]\na =2.5\n", "V", "a ", "2.5"},
        {"key ending in a blank, file without", "[V]\na=2.5\n", "V", "a ", "2.5"},
        {"other section", "[T]\nk=v\n", "S", "k", "DEF"},
        {"first of two", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"second section of the name", "[S]\nj=1\n[T]\nk=0\n[S]\nk=2\n", "S", "k", "2"},
        {"comment", "[S]\n;k=v\n", "S", "k", "DEF"},
        {"line without equals", "[S]\nk\n", "S", "k", "DEF"},
        {"before any section", "k=v\n[S]\n", "S", "k", "DEF"},
        {"crlf", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"no final newline", "[S]\nk=v", "S", "k", "v"},
        {"header without bracket", "[S\nk=v\n", "S", "k", "v"},
        {"empty value", "[S]\nk=\n", "S", "k", ""},
        {"equals in the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"zero byte ends the value", std::string("[S]\nk=ab\0cd\n", 12), "S", "k", "ab"},
        {"utf-8 to ansi", "[S]\nk=\xC3\xB7\n", "S", "k", "\xF7"},
        {"utf-8 beyond the code page", "[S]\nk=\xE2\x86\x92x\n", "S", "k", "?x"},
        {"not utf-8 is ansi", "[S]\nk=\xF7x\n", "S", "k", "\xF7x"},
        {"a cut utf-8 sequence is ansi", "[S]\nk=x\xC3\n", "S", "k", "x\xC3"},
        {"an overlong form is ansi", "[S]\nk=\xC0\xAF\n", "S", "k", "\xC0\xAF"},
        {"a surrogate is ansi", "[S]\nk=\xED\xA0\x80\n", "S", "k", "\xED\xA0\x80"},
        {"beyond U+10FFFF is ansi", "[S]\nk=\xF4\x90\x80\x80\n", "S", "k", "\xF4\x90\x80\x80"},
        {"four-byte utf-8", "[S]\nk=\xF0\x9F\x98\x80!\n", "S", "k", "?!"},
        {"one value utf-8, the next ansi", "[S]\nj=\xC2\xB2\nk=\xB2\n", "S", "k", "\xB2"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so an answer remembered from the case before would fail
        // here as well.
        Put(c.file);
        EXPECT_EQ(Read(c.section, c.key), c.expected);
    }
}

TEST_F(ProfileTest, LongValuesAreCutToTheBuffer) {
    Put("[S]\nk=" + std::string(300, '7') + "\n");
    char buf[50];
    std::memset(buf, 'Z', sizeof buf);
    // A size of 50 leaves 49 characters and the ending zero. With size 1 there is room for the
    // zero only, and with size 0 for nothing at all, so both return 0.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buf, 50, kName), 49);
    EXPECT_EQ(std::string(buf), std::string(49, '7'));
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buf, 1, kName), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buf, 0, kName), 0);
    // A default is cut as a value is: 5 bytes hold "a lo" and the zero.
    EXPECT_EQ(Read("S", "nothing", "a long default text", 5), "a lo");
}

TEST_F(ProfileTest, IntegersAsTheProfileReadsThem) {
    // Digits are read up to the first other character, so "7abc" gives 7, "0x10" gives 0 and "abc"
    // gives 0, not the default. An empty value does give the default, 99. 4294967297 is 2^32 + 1
    // and wraps to 1, and -1 comes back as the largest unsigned value.
    const struct {
        const char* value;
        UINT expected;
    } cases[] = {
        {"12", 12u}, {" 201 ", 201u}, {"-1", 0xFFFFFFFFu}, {"+7", 7u},         {"7abc", 7u},
        {"abc", 0u}, {"", 99u},       {"0x10", 0u},        {"4294967297", 1u}, // wraps modulo 2^32
        {"-", 0u},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        Put(std::string("[S]\nk=") + c.value + "\n");
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 99, kName), c.expected);
    }
    // The default -3 comes back as the unsigned 4294967293; its low 16 bits, taken as signed, are
    // -3 again.
    EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("S", "missing", -3, kName)), -3);
}

TEST_F(ProfileTest, WritesKeepEverythingElseInOrder) {
    Put("; my notes\n"
        "[Other]\n"
        "keep=this\n"
        "\n"
        "[Stack Registers]\n"
        "; a comment inside\n"
        "STACK[0] = 1\n"
        "Stack[1]=2\n"
        "\n"
        "; trailing comment of the section\n"
        "[Last]\n"
        "z=9\n");
    // The section and key are found in another case, and the file's own spelling stays. The blank
    // before the "=" is kept and the one after it goes with the old value: "STACK[0] = 1" becomes
    // "STACK[0] =5".
    ASSERT_TRUE(WritePrivateProfileString("stack registers", "Stack[0]", "5", kName));
    // The new key goes right behind "Stack[1]=2", ahead of the blank line and the comment that end
    // the section.
    ASSERT_TRUE(WritePrivateProfileString("Stack Registers", "Stack[2]", "3", kName));
    // At this moment "z=9" is the last line, so a blank line is put before the new header. The
    // next call then deletes "z" but leaves its header, and the blank line ends up below "[Last]".
    ASSERT_TRUE(WritePrivateProfileString("Variables Registers", "a ", "2.5", kName));
    ASSERT_TRUE(WritePrivateProfileString("Last", "z", nullptr, kName));
    ASSERT_TRUE(Flush());
    EXPECT_EQ(File(), "; my notes\n"
                      "[Other]\n"
                      "keep=this\n"
                      "\n"
                      "[Stack Registers]\n"
                      "; a comment inside\n"
                      "STACK[0] =5\n"
                      "Stack[1]=2\n"
                      "Stack[2]=3\n"
                      "\n"
                      "; trailing comment of the section\n"
                      "[Last]\n"
                      "\n"
                      "[Variables Registers]\n"
                      "a =2.5\n");
    EXPECT_EQ(Read("Variables Registers", "A"), "2.5");
}

TEST_F(ProfileTest, DeletingRemovesEveryOccurrenceOfTheKey) {
    Put("[V]\na =1\nb =2\n[W]\na =7\n[v]\nA=3\n");
    // "[V]" and "[v]" are one section by name, so both lose the key, in either case and with or
    // without the blank. The same key in "[W]" stays.
    ASSERT_TRUE(WritePrivateProfileString("V", "a ", nullptr, kName));
    ASSERT_TRUE(Flush());
    EXPECT_EQ(File(), "[V]\nb =2\n[W]\na =7\n[v]\n");
    EXPECT_EQ(Read("V", "a "), "DEF");
    // A null key deletes the whole section, here both headers of the name, although one of them
    // has no keys left.
    ASSERT_TRUE(WritePrivateProfileString("V", nullptr, nullptr, kName));
    ASSERT_TRUE(Flush());
    EXPECT_EQ(File(), "[W]\na =7\n");
}

TEST_F(ProfileTest, WritesWaitForTheFlushAndReadsSeeThem) {
    Put("[S]\nk=old\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", kName));
    // The write has succeeded, yet the disk still holds the old text; the read below already
    // answers from the pending change.
    EXPECT_EQ(File(), "[S]\nk=old\n");
    EXPECT_EQ(Read("S", "k"), "new");
    ASSERT_TRUE(Flush());
    EXPECT_EQ(File(), "[S]\nk=new\n");
    EXPECT_EQ(FilesInDir(), 1) << "no temporary file is left";
    EXPECT_TRUE(Flush()) << "a flush with nothing pending succeeds";
}

TEST_F(ProfileTest, AValueIsOneLine) {
    // The value is cut at its first line end. Otherwise the rest would stand in the file as a
    // header and a key of its own.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "one\r\n[Injected]\nx=1", kName));
    ASSERT_TRUE(Flush());
    EXPECT_EQ(File(), "[S]\nk=one\n");
}

TEST_F(ProfileTest, AnsiTextsAreWrittenAsTheirBytes) {
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "x\xB2 \xF7", kName));
    ASSERT_TRUE(Flush());
    EXPECT_EQ(File(), "[S]\nk=x\xB2 \xF7\n");
    // \xB2 without a leading byte is not valid UTF-8, so the value is read back as the ANSI text
    // it was written as.
    EXPECT_EQ(Read("S", "k"), "x\xB2 \xF7");
    // A value written by an earlier version in UTF-8 is kept as it stands
    // while another key is written.
    Put("[S]\nj=\xC3\xB7\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "\xB2", kName));
    ASSERT_TRUE(Flush());
    // The line of "j" is not converted when the file is saved, so one file holds both encodings,
    // and each value still reads correctly.
    EXPECT_EQ(File(), "[S]\nj=\xC3\xB7\nk=\xB2\n");
    EXPECT_EQ(Read("S", "j"), "\xF7");
}

TEST_F(ProfileTest, AFileChangedOnTheDiskIsReadAgain) {
    Put("[S]\nk=1\n");
    EXPECT_EQ(Read("S", "k"), "1");
    fs::remove(dir_ / kName);
    // The new file differs in inode and in size from the one read before, and the answer
    // remembered from that one must be given up.
    Put("[S]\nk=22\n");
    EXPECT_EQ(Read("S", "k"), "22");
}

TEST_F(ProfileTest, TheDirectoryIsMadeWhenMissing) {
    // Neither level exists yet, so the save has to make both before it can put the file there.
    fs::path sub = dir_ / "a" / "b";
    SetProfileDirectory(sub.string());
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", kName));
    ASSERT_TRUE(Flush());
    EXPECT_TRUE(fs::is_regular_file(sub / kName));
}

TEST_F(ProfileTest, TheModeOfTheOldFileIsKept) {
    Put("[S]\nk=1\n");
    ::chmod((dir_ / kName).c_str(), 0640);
    // A save brings a new file into the place of the old one, and without care that file would
    // have the mode of a fresh file instead of 0640.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", kName));
    ASSERT_TRUE(Flush());
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / kName).c_str(), &st), 0);
    // The mask drops the bits for the file type, which stat returns in the same field.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProfileTest, ALinkedFileIsReplacedBehindTheLink) {
    fs::create_directories(dir_ / "real");
    std::ofstream(dir_ / "real" / "target.ini") << "[S]\nk=1\n";
    // A rename onto the link's own name would replace the link and leave target.ini with the old
    // text. The two checks at the end catch that: the name is still a link, and the text read
    // through it is the new one.
    fs::create_symlink(dir_ / "real" / "target.ini", dir_ / kName);
    EXPECT_EQ(Read("S", "k"), "1");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", kName));
    ASSERT_TRUE(Flush());
    EXPECT_TRUE(fs::is_symlink(dir_ / kName));
    EXPECT_EQ(File(), "[S]\nk=2\n");
}

TEST_F(ProfileTest, ADirectoryInThePlaceOfTheFile) {
    fs::create_directories(dir_ / kName);
    EXPECT_EQ(Read("S", "k"), "DEF");
    // The write is taken, as it is only held in memory; the directory in the way is met at the
    // flush.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", kName));
    EXPECT_FALSE(Flush());
    EXPECT_TRUE(fs::is_directory(dir_ / kName));
    EXPECT_EQ(FilesInDir(), 1) << "no temporary file is left";
}

TEST_F(ProfileTest, NoPermissionToWriteLeavesTheOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere (the script test runs this as another user)";
    Put("[S]\nk=old\n");
    // The file keeps its own write permission, and only the directory loses it. What fails is
    // making the new file beside the old one, and the save must not fall back to writing into the
    // old file.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", kName));
    EXPECT_FALSE(Flush());
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(File(), "[S]\nk=old\n");
}

TEST_F(ProfileTest, AHugeFileIsReadWholeAndWrittenBackWhole) {
    // Megabytes of comments, then a line of 5 MB, and sections after both.
    std::string text = "[S]\nfirst=1\n";
    std::string filler = "; " + std::string(98, 'x') + "\n";
    while (text.size() < 3 * (1 << 20))
        text += filler;
    // The section name comes three times, so the keys behind the comments are found only if the
    // search goes on past megabytes of text and past a single line of 5 MiB.
    text += "[S]\nmiddle=1\n";
    text += "; " + std::string(5 << 20, 'y') + "\n";
    text += "[S]\nlast=1\n";
    Put(text);
    EXPECT_EQ(Read("S", "first"), "1");
    EXPECT_EQ(Read("S", "middle"), "1");
    EXPECT_EQ(Read("S", "last"), "1");
    ASSERT_TRUE(WritePrivateProfileString("S", "first", "2", kName));
    ASSERT_TRUE(Flush());
    // The old and the new line are equally long, and the rest of the text must come back
    // unchanged.
    text.replace(text.find("first=1"), 7, "first=2");
    // Compared inside EXPECT_TRUE, so that a failure prints the two sizes and not megabytes of
    // text.
    EXPECT_TRUE(File() == text) << "the file comes back whole, " << File().size() << " of "
                                << text.size() << " bytes";
}

// What stands in a directory tree, for comparing before and after: each
// entry's path, type, mode and link target, and which file (inode) of what
// size and modification time it is, so that a file replaced or written to
// shows.
std::string ProfileTest::TreeOf(const fs::path& root) {
    std::vector<std::string> entries;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        // lstat describes a link itself and not what it leads to, so a link replaced by a file
        // shows. The time of the last access is left out of the entry, because reading may change
        // it.
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        std::ostringstream s;
        s << e.path().lexically_relative(root).string() << " " << std::oct << st.st_mode << std::dec
          << " " << st.st_ino << " " << st.st_size << " " << st.st_mtim.tv_sec << "."
          << st.st_mtim.tv_nsec;
        if (S_ISLNK(st.st_mode))
            s << " -> " << fs::read_symlink(e.path()).string();
        entries.push_back(s.str());
    }
    // A directory is listed in no fixed order; without sorting, two equal trees could give
    // different texts.
    std::sort(entries.begin(), entries.end());
    std::string all;
    for (const std::string& e : entries)
        all += e + "\n";
    return all;
}

// The names under root, sorted, links not followed.
std::string NamesIn(const fs::path& root) {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(root))
        names.push_back(e.path().lexically_relative(root).string());
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names)
        all += (all.empty() ? "" : " ") + n;
    return all;
}

// Binding makes the socket's entry in the directory, and closing the descriptor does not remove
// it, so the entry stays for the test.
bool MakeSocket(const fs::path& p) {
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
    bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
}

TEST_F(ProfileTest, OnlyARegularFileIsReplaced) {
    // Each case puts something other than a regular file (or a link that
    // leads to one or to a place where one may be made) where the file is.
    // A link into a directory that is not there leads to a place where a
    // file may be, but cannot be, made.
    const struct {
        const char* name;
        std::function<void(const fs::path& dir, const fs::path& file)> make;
        // The usual answer; a case names a reason of its own only where it differs, as the link
        // into a missing directory does.
        ProfileRefusal why = ProfileRefusal::NotAFile;
    } cases[] = {
        {"a pipe", [](auto&, auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a socket", [](auto&, auto& f) { ASSERT_TRUE(MakeSocket(f)); }},
        {"a directory", [](auto&, auto& f) { fs::create_directories(f / "inside"); }},
        {"a link to a pipe",
         [](auto& d, auto& f) {
             // Opening a pipe for reading waits for a writer, and none comes here. The read must
             // therefore notice what the link leads to before it waits.
             ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
             fs::create_symlink(d / "pipe", f);
         }},
        {"a relative link to a link to a pipe",
         [](auto& d, auto& f) {
             ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", d / "second");
             // A relative link is followed from the directory it stands in, so this one leads to
             // "second" and from there to "pipe", both next to it.
             fs::create_symlink("second", f);
         }},
        {"a link to a directory",
         [](auto& d, auto& f) {
             fs::create_directories(d / "sub");
             fs::create_symlink(d / "sub", f);
         }},
        {"a link into a directory that does not exist",
         [](auto& d, auto& f) { fs::create_symlink(d / "missing" / "state.ini", f); },
         ProfileRefusal::Failed},
        {"a link through a regular file",
         [](auto& d, auto& f) {
             std::ofstream(d / "plain") << "text\n";
             // "plain" is a file and not a directory, so no file can ever be made below it. That
             // sets this case apart from the missing directory above and gives the other reason.
             fs::create_symlink(d / "plain" / "state.ini", f);
         }},
        {"a link to itself", [](auto&, auto& f) { fs::create_symlink(f.filename(), f); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory for each case, so that what one case puts there does not stand in the tree
        // that the next one compares.
        fs::path d = CaseDir(std::to_string(++n));
        c.make(d, d / kName);
        ExpectLeftAlone(d, "DEF", c.why);
    }
}

TEST_F(ProfileTest, ALinkToARegularFileStaysALink) {
    // The file the link leads to is replaced in its own directory; the link
    // and everything else stay.
    const struct {
        const char* name;
        const char* link;   // what the link holds ("@" stands for the test's directory)
        const char* target; // the file replaced, under the test's directory
        bool exists;        // the file is there before the save
    } cases[] = {
        {"an absolute link", "@/dots/state.ini", "dots/state.ini", true},
        {"a relative link", "dots/state.ini", "dots/state.ini", true},
        {"a link to a link", "hop", "dots/state.ini", true},
        {"a link that dangles into a directory that can be written", "dots/state.ini",
         "dots/state.ini", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path d = CaseDir(std::to_string(++n));
        fs::create_directories(d / "dots");
        if (c.exists)
            std::ofstream(d / c.target) << "; mine\n[S]\nk=1\n";
        // Made in every case, though only one uses it, so that the list of names expected at the
        // end is the same for all.
        fs::create_symlink("dots/state.ini", d / "hop");
        std::string link = c.link;
        // The path of the test's directory is known only while the test runs, so the table has a
        // sign in its place.
        if (link[0] == '@')
            link = d.string() + link.substr(1);
        fs::create_symlink(link, d / kName);
        EXPECT_EQ(Read("S", "k"), c.exists ? "1" : "DEF");
        ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", kName));
        ASSERT_TRUE(Flush());
        ASSERT_TRUE(fs::is_symlink(d / kName));
        EXPECT_EQ(fs::read_symlink(d / kName).string(), link);
        // symlink_status does not follow links, so a target that had itself become a link would
        // fail here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d / c.target)));
        std::ifstream in(d / c.target, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // In the dangling case there was no old text, so the new file holds just the section and
        // the key, without the comment.
        EXPECT_EQ(text.str(), c.exists ? "; mine\n[S]\nk=2\n" : "[S]\nk=2\n");
        EXPECT_EQ(NamesIn(d), "dots dots/state.ini hop test.ini") << "nothing else is left";
    }
}

TEST_F(ProfileTest, AReadOnlyFileIsLeftAsItIs) {
    // Read-only for its user, and also for root, whom the permission bits
    // do not stop: the file is read but never replaced.
    for (mode_t mode : {0444, 0400, 0440, 0}) {
        SCOPED_TRACE(::testing::Message() << "mode " << std::oct << mode);
        // With mode 0 another user cannot even read the file, which is a different refusal with a
        // test of its own. For root the read succeeds, and the missing write bits must still stop
        // the save.
        if (mode == 0 && ::geteuid() != 0)
            continue; // unreadable, below
        // The name is the mode in decimal, such as 292 for 0444, and differs for each mode.
        fs::path d = CaseDir(std::to_string(mode));
        std::ofstream(d / kName) << "[S]\nk=old\n";
        ::chmod((d / kName).c_str(), mode);
        ExpectLeftAlone(d, "old", ProfileRefusal::ReadOnly);
        ::chmod((d / kName).c_str(), 0600);
    }
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsNeverReplaced) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file (the script test runs this as another user)";
    Put("[S]\nk=old\n");
    ::chmod((dir_ / kName).c_str(), 0);
    // The read gives the default, but a file that could not be read must not count as an empty
    // one: saving the single pending key would lose the lines in it.
    ExpectLeftAlone(dir_, "DEF", ProfileRefusal::Unreadable);
}

TEST_F(ProfileTest, AFileTooLargeToReadIsNeverReplaced) {
    // Beyond the limit in bytes (a sparse file: no disk is used) or in lines.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"bytes",
         [](const fs::path& f) {
             std::ofstream(f) << "[S]\nk=old\n";
             // One byte over the limit, with the key still in its first lines. The read gives the
             // default nevertheless, so a file too large is refused as a whole and not read in
             // part.
             fs::resize_file(f, kProfileMaxBytes + 1);
         }},
        {"lines",
         [](const fs::path& f) {
             // Two lines with text and as many empty ones as the limit allows make two lines too
             // many.
             std::ofstream(f) << "[S]\nk=old\n" << std::string(kProfileMaxLines, '\n');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path d = CaseDir(c.name);
        c.make(d / kName);
        ExpectLeftAlone(d, "DEF", ProfileRefusal::TooLarge);
    }
}

TEST_F(ProfileTest, ManyCopiesOfAKeyAreAllDeletedAndTheOtherLinesKept) {
    // 160,000 copies of a register's key between as many other lines: one
    // deletion takes them all, in two sections of the name, and nothing else.
    std::string text = "[V]\n", kept = "[V]\n";
    for (int i = 0; i < 160000; ++i) {
        text += "a =1\n; other " + std::to_string(i) + "\n";
        kept += "; other " + std::to_string(i) + "\n";
        // Splits the copies over "[V]" and "[v]" with another section between them, whose copy of
        // the key has to survive.
        if (i == 80000) {
            text += "[W]\na =2\n[v]\n";
            kept += "[W]\na =2\n[v]\n";
        }
    }
    Put(text);
    EXPECT_EQ(Read("V", "a "), "1");
    ASSERT_TRUE(WritePrivateProfileString("V", "a ", nullptr, kName));
    // The deletion is still pending, and the read already finds neither the first copy nor a later
    // one.
    EXPECT_EQ(Read("V", "a "), "DEF");
    ASSERT_TRUE(WritePrivateProfileString("V", "b ", "3", kName));
    ASSERT_TRUE(Flush());
    kept.insert(std::strlen("[V]\n"), "b =3\n"); // after the header: no key is left there
    // Only the first 200 bytes go into the failure message, as the whole text has several
    // megabytes.
    EXPECT_TRUE(File() == kept) << File().substr(0, 200);
    EXPECT_EQ(Read("W", "a "), "2");
}

TEST_F(ProfileTest, ALastLineWithoutALineEndCountsAsALine) {
    for (std::size_t full : {kProfileMaxLines - 1, kProfileMaxLines}) {
        SCOPED_TRACE(full);
        fs::path d = CaseDir(std::to_string(full));
        // Two lines with text and full - 2 empty ones make full lines, and "; last" makes one
        // more. The first size thus lands exactly on the limit and is read, and the second is one
        // line over it.
        std::ofstream(d / kName) << "[S]\nk=old\n" << std::string(full - 2, '\n') << "; last";
        if (full < kProfileMaxLines) {
            EXPECT_EQ(Read("S", "k"), "old");
        } else {
            ExpectLeftAlone(d, "DEF", ProfileRefusal::TooLarge);
            EXPECT_NE(ProfileFlushProblem(kName).reason.find("1,049,600 lines"), std::string::npos);
        }
    }
}

TEST_F(ProfileTest, AFlushThatWouldGrowBeyondWhatIsReadLeavesTheFile) {
    // A file at the limit, already larger than the round numbers: a key
    // more would make it one the next start refuses.
    std::ofstream(dir_ / kName) << "[S]\nk=old\n" << std::string(kProfileMaxLines - 2, '\n');
    std::string before = File();
    EXPECT_EQ(Read("S", "k"), "old");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", kName));
    EXPECT_TRUE(Flush()) << "the same number of lines";
    // The first save went through, so the file the refused one must leave untouched is the one
    // with "k=new".
    before.replace(before.find("k=old"), 5, "k=new");
    // One line more than the limit. The write is taken, and the flush refuses it before the file
    // is replaced.
    ASSERT_TRUE(WritePrivateProfileString("S", "more", "1", kName));
    EXPECT_FALSE(Flush());
    EXPECT_EQ(ProfileFlushRefusal(kName), ProfileRefusal::TooLarge);
    EXPECT_EQ(ProfileFlushProblem(kName).reason,
              "it would hold more than 128 MiB and 64 KiB, or 1,049,600 lines, that are read");
    EXPECT_TRUE(File() == before);
    EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(ProfileTest, ASpareLeftByAKilledSaveIsRemovedByTheNextSave) {
    // Only what is certainly stale goes: a spare of this file that no
    // running save holds locked, and the one spare name of an earlier
    // version once nothing has written to it for long.
    Put("[S]\nk=1\n");
    auto put = [&](const char* name) { std::ofstream(dir_ / name) << "[S]\nk=cut off"; };
    put(".test.ini.new-Kill3d");
    put(".test.ini.new");
    // Leaves the access time alone and sets the modification time back by an hour. The plain spare
    // name is judged by its age, while the one with the ending goes at once, because nobody holds
    // it locked.
    struct timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / ".test.ini.new").c_str(), old, 0), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", kName));
    ASSERT_TRUE(Flush());
    EXPECT_EQ(File(), "[S]\nk=2\n");
    EXPECT_EQ(NamesIn(dir_), "test.ini");

    put(".test.ini.new-Runs01"); // another calculator's save, still running
    int held = ::open((dir_ / ".test.ini.new-Runs01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // The lock belongs to this opening of the file. A save that opens the spare again, even in the
    // same process, gets no lock on it and must take it for one in use.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    put(".test.ini.new");          // an earlier version's, just written
    put(".test.ini.new-toolong7"); // not a spare's name
    put(".other.ini.new-Kill3d");  // another file's
    // The name fits the pattern of a spare, but it is a directory and has to stay.
    fs::create_directory(dir_ / ".test.ini.new-Dir123");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "3", kName));
    ASSERT_TRUE(Flush());
    ::close(held);
    EXPECT_EQ(File(), "[S]\nk=3\n");
    // Only the text of test.ini has changed: the locked spare, the fresh one, the name with too
    // long an ending, the other file's spare and the directory are all still there.
    EXPECT_EQ(NamesIn(dir_), ".other.ini.new-Kill3d .test.ini.new .test.ini.new-Dir123 "
                             ".test.ini.new-Runs01 .test.ini.new-toolong7 test.ini");
}

TEST_F(ProfileTest, AByteOrderMarkIsSkippedAndKept) {
    Put("\xEF\xBB\xBF[S]\nk=1\n[T]\nj=2\n");
    // If the mark stayed in the first line, "[S]" would not be taken for a header and the key
    // would belong to no section.
    EXPECT_EQ(Read("S", "k"), "1");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "3", kName));
    ASSERT_TRUE(Flush());
    EXPECT_EQ(File(), "\xEF\xBB\xBF[S]\nk=3\n[T]\nj=2\n");
    // Only at the start of the file is it a mark.
    Put("[S]\n\xEF\xBB\xBFk=1\n");
    // Inside the file the three bytes are part of the key's name, which is then not "k".
    EXPECT_EQ(Read("S", "k"), "DEF");
}

TEST_F(ProfileTest, BinaryBytesNeitherCrashNorOverrun) {
    std::mt19937 rng(8);
    for (int round = 0; round < 20; ++round) {
        std::string text;
        for (int i = 0; i < 4000; ++i)
            text += static_cast<char>(rng() % 256);
        // Every second round puts the random bytes behind a key, so that they are read as a value.
        // In the other rounds they have to pass as headers, keys and lines of any kind.
        if (round % 2)
            text = "[S]\nk=" + text;
        Put(text);
        std::string v = Read("S", "k", "DEF", 50);
        EXPECT_LE(v.size(), 49u);
        // The number depends on the random bytes and is not checked; the call just has to return.
        GetPrivateProfileInt("S", "k", 0, kName);
        ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", kName));
        ASSERT_TRUE(Flush());
        // Whatever the file held, a key that has been written and saved must be found again with
        // its new value.
        EXPECT_EQ(Read("S", "k"), "v");
    }
}

TEST_F(ProfileTest, APipeInThePlaceOfTheFileDoesNotHang) {
    // Nobody writes to this pipe, so an open that waited for a writer would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo((dir_ / kName).c_str(), 0600), 0);
    EXPECT_EQ(Read("S", "k"), "DEF");
}

TEST_F(ProfileTest, BadArgumentsReadNothing) {
    // Filled beforehand, so that the empty text expected below must have been put there by the
    // call.
    char buf[4] = "xyz";
    // Without a section the buffer is emptied and the default is not used.
    EXPECT_EQ(GetPrivateProfileString(nullptr, "k", "d", buf, sizeof buf, kName), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "d", nullptr, 4, kName), 0);
    // A null section asks for a flush only when the key and the value are null too; with a key it
    // is an error.
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", kName));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", nullptr));
}

TEST(ProfilePathTest, BareNamesGoToTheConfigurationDirectory) {
    SetProfileDirectory("");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, as changing the environment may make the pointers from getenv invalid.
    // Afterwards the pointers only tell a variable that was not set from one that was empty.
    std::string saved = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(ProfilePath("vexilo.ini"), "/tmp/xdg-test/vexilo/vexilo.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(ProfilePath("vexilo.ini"), "/home/someone/.config/vexilo/vexilo.ini");
    // An absolute name is used as it stands, without any directory put before it.
    EXPECT_EQ(ProfilePath("/abs/file.ini"), "/abs/file.ini");
    // A given directory goes before the environment, where HOME is still set.
    SetProfileDirectory("/given");
    EXPECT_EQ(ProfilePath("vexilo.ini"), "/given/vexilo.ini");
    // Without HOME: the home the password database gives the user, never
    // the current directory.
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    SetProfileDirectory("");
    const struct passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(ProfilePath("vexilo.ini"), std::string(pw->pw_dir) + "/.config/vexilo/vexilo.ini");
    ::setenv("HOME", "", 1);
    // An empty HOME counts as none; taken literally, it would give a path from the root directory.
    EXPECT_EQ(ProfilePath("vexilo.ini"), std::string(pw->pw_dir) + "/.config/vexilo/vexilo.ini");
    // The environment belongs to the whole process, so the tests that run after this one need it
    // back, with a variable that was not set removed again instead of left empty.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

} // namespace
