// The answers of the profile calls on files full of duplicate, odd-case and
// damaged keys, checked against a plain model of the file conventions: the
// file as a list of lines, every call a scan of all of them. Whatever the
// profile does to be fast, it must read, write and flush every file as the
// model does, byte for byte.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The conventions of platform/profile.h on a list of lines.
class Model {
  public:
    // Splits the text at "\n" and drops one "\r" before it, so a file with mixed line ends is held
    // as plain lines. A final "\n" adds no empty line: "k=1\n" and "k=1" both give one line. Of
    // "k=1\r\r\n" one "\r" stays in the line and so becomes part of the value.
    explicit Model(const std::string& text) {
        std::string_view s = text;
        // The mark has to leave the first line, or a header standing there would begin with the
        // mark instead of "[" and its section would not be found.
        if (s.substr(0, 3) == "\xEF\xBB\xBF") {
            mark_ = true;
            s.remove_prefix(3);
        }
        while (!s.empty()) {
            std::size_t nl = s.find('\n');
            std::string line(s.substr(0, nl));
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
            // Without a line end nl is npos, and nl + 1 would wrap to 0: the text would never
            // shrink and the loop would not end. Taking s.size() finishes it.
            s.remove_prefix(nl == std::string_view::npos ? s.size() : nl + 1);
        }
    }

    // Gives every line a "\n", the last one too, and no "\r". The result can thus differ from the
    // file that was put even where no call touched a line, which is why CompareFlush asks dirty
    // before it expects this text.
    std::string Text() const {
        std::string out = mark_ ? "\xEF\xBB\xBF" : "";
        for (const std::string& l : lines_)
            out += l + "\n";
        return out;
    }

    // The value of a key with its blanks dropped, or false.
    bool Find(std::string_view section, std::string_view key, std::string& value) const {
        // The first match in file order wins, also across several sections of the same name.
        long at = FindKey(Sections(section), key);
        if (at < 0)
            return false;
        std::string_view v = lines_[static_cast<std::size_t>(at)];
        // FindKey returns only lines that hold a "=", so the search cannot fail here. The first
        // "=" is the divider: "k==7" has the value "=7".
        v.remove_prefix(v.find('=') + 1);
        // A zero byte ends the value before the blanks are dropped, so "k=a\0b" reads as "a".
        // Without a zero byte the whole rest is taken.
        value.assign(Trim(v.substr(0, v.find('\0'))));
        return true;
    }

    // Whether a call changed the lines since the last flush (a flush writes
    // only then).
    bool dirty = false;

    // Takes one of three ways: the first line of the key is changed in place, or the key is added
    // to the first section of the name, or a new section is put at the end of the file.
    void Write(std::string_view section, std::string_view key, std::string_view value) {
        std::vector<Range> ranges = Sections(section);
        long at = FindKey(ranges, key);
        if (at >= 0) {
            std::string& line = lines_[static_cast<std::size_t>(at)];
            // What stands before the "=" is kept, blanks and case included: writing "v" to "K = 2"
            // gives "K =v". Writing "2.5" to "a =2.5" gives the same line, and then dirty is not
            // set, so the next flush must leave the file's bytes alone.
            std::string updated = line.substr(0, line.find('=')) + "=" + std::string(value);
            dirty = dirty || updated != line;
            line = updated;
            return;
        }
        dirty = true;
        std::string entry = std::string(key) + "=" + std::string(value);
        // A new section is set off by one blank line, unless the file has no lines or its last
        // line is blank already.
        if (ranges.empty()) {
            if (!lines_.empty() && !Trim(lines_.back()).empty())
                lines_.emplace_back();
            lines_.push_back("[" + std::string(section) + "]");
            lines_.push_back(entry);
            return;
        }
        // The place starts right below the header, for a section without keys, and moves behind
        // each key line found. With "k=1" and "; note" in the section the new line goes between
        // the two, so comments and blank lines at the section's end stay at its end.
        std::size_t pos = ranges.front().begin;
        for (std::size_t i = ranges.front().begin; i < ranges.front().end; ++i)
            if (IsKeyLine(lines_[i]))
                pos = i + 1;
        lines_.insert(lines_.begin() + static_cast<long>(pos), entry);
    }

    // The ranges are line numbers taken before anything is erased. Going through them, and through
    // the lines of each, from the back means that an erased line shifts only lines already looked
    // at.
    void Delete(std::string_view section, std::string_view key) {
        std::vector<Range> ranges = Sections(section);
        for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
            for (std::size_t i = r->end; i-- > r->begin;)
                if (IsKeyLine(lines_[i]) && Same(KeyOf(lines_[i]), key)) {
                    lines_.erase(lines_.begin() + static_cast<long>(i));
                    dirty = true;
                }
    }

    // Takes the header, which stands at begin - 1, with everything up to the next header, comments
    // and blank lines included. A header has been seen before begin is used, so begin is at least
    // 1. The ranges go from the back for the same reason as in Delete.
    void DeleteSection(std::string_view section) {
        std::vector<Range> ranges = Sections(section);
        for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
            lines_.erase(lines_.begin() + static_cast<long>(r->begin) - 1,
                         lines_.begin() + static_cast<long>(r->end));
        dirty = dirty || !ranges.empty();
    }

  private:
    // The lines of one section, from the one after its header up to, but not including, the next
    // header or the end of the file. Two headers in a row give an empty range.
    struct Range {
        std::size_t begin, end;
    };

    // Drops blanks and tabs only; a "\r" left in a line counts as text. The result is a view into
    // the caller's text and lives no longer than that.
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        return s;
    }
    // Compares names without their outer blanks and without regard to the case of A to Z. Other
    // bytes must be equal: "K\xC4" matches "k\xC4", and "a " matches "A".
    static bool Same(std::string_view a, std::string_view b) {
        a = Trim(a);
        b = Trim(b);
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (lower(a[i]) != lower(b[i]))
                return false;
        return true;
    }
    // The name runs to the first "]" or, without one, to the end of the line, so "[S", "[S]junk"
    // and "[S]]" are all headers of S. "[k=15" is a header too, of a section "k=15", and no key.
    // On a false return name is left unset.
    static bool IsHeader(std::string_view line, std::string_view& name) {
        std::string_view s = Trim(line);
        if (s.empty() || s.front() != '[')
            return false;
        s.remove_prefix(1);
        name = s.substr(0, s.find(']'));
        return true;
    }
    // A key may be empty, as in "=6", but a line whose first character after blanks is ";" is a
    // comment even with a "=" in it.
    static bool IsKeyLine(std::string_view line) {
        std::string_view t = Trim(line);
        return !t.empty() && t.front() != ';' && line.find('=') != std::string_view::npos;
    }
    static std::string_view KeyOf(std::string_view line) { return line.substr(0, line.find('=')); }

    // Lines before the first header fall into no range, so keys there belong to no section.
    std::vector<Range> Sections(std::string_view section) const {
        std::vector<Range> out;
        bool inside = false;
        std::size_t begin = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            std::string_view name;
            if (!IsHeader(lines_[i], name))
                continue;
            // A header closes the section before it, even one of the same name, before it is
            // looked at as a possible start. "[S]" followed by "[s]" thus gives two ranges, not
            // one.
            if (inside)
                out.push_back({begin, i});
            inside = Same(name, section);
            begin = i + 1;
        }
        // The last section has no header after it to close it, so the end of the file does.
        if (inside)
            out.push_back({begin, lines_.size()});
        return out;
    }
    // Returns a line number, or -1 when no section of the name holds the key; the signed type
    // leaves room for that.
    long FindKey(const std::vector<Range>& ranges, std::string_view key) const {
        for (const Range& r : ranges)
            for (std::size_t i = r.begin; i < r.end; ++i)
                if (IsKeyLine(lines_[i]) && Same(KeyOf(lines_[i]), key))
                    return static_cast<long>(i);
        return -1;
    }

    bool mark_ = false;
    std::vector<std::string> lines_;
};

// Lines a damaged or hand-edited file may hold, around the names below.
const std::vector<std::string> kLines = {
    "[S]",
    "[s]",
    " [ S ]\t",
    "[S",
    "[S]junk",
    "[S]]",
    "[T]",
    "[t]x",
    "[]",
    "[",
    "[Stack Registers]",
    "k=1",
    "K = 2",
    " k=3",
    "k =4",
    "\tk\t=5",
    "k",
    "=6",
    "k==7",
    ";k=8",
    " ;k=9",
    std::string("k=a\0b", 5),
    "k=a\rb",
    "kk=10",
    "k\xC4=11",
    "K\xC4=12",
    "j=13",
    "J=14",
    "a =2.5",
    "A=3.5",
    "a\t= 4.5 ",
    "[k=15",
    "k=\xC3\xB7",
    "k=-16x",
    "",
    " ",
    "\t",
    "; note",
    "k=1\r",
    "[S]\r",
};
// The first three must find the same section. No line above has a header for "U", so a write makes
// one. Writing to "S]x" makes the header "[S]x]", which reads back as S: the next look for "S]x"
// finds nothing again.
const std::vector<std::string> kSections = {"S", "s", " S ", "T", "Stack Registers", "U", "S]x"};
// "new" stands in no line above, and the empty key finds "=6". The last three clash with the
// syntax once written: "[x=v" is a header, ";c=v" a comment, and "a=b=v" is the key "a" with the
// value "b=v".
const std::vector<std::string> kKeys = {"k",     "K",   " k ", "kk", "j",  "a ", "A",
                                        "k\xC4", "new", "",    "[x", ";c", "a=b"};
// " 7 " goes into the file with its blanks and reads back as "7". "2.5" equals a value in the
// lines above, so that a write which changes nothing comes up too.
const std::vector<std::string> kValues = {"v", "", " 7 ", "-3", "x\xB2", "2.5"};

class ProfileModel : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vexilo-profile-model-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetProfileDirectory(dir_.string());
    }
    void TearDown() override {
        SetProfileDirectory("");
        fs::remove_all(dir_);
    }
    // The stream is closed at the end of its statement, so the renamed file is complete. The
    // rename brings in a new inode, so that two rounds with texts of equal size still differ as
    // files.
    void Put(const std::string& text) {
        std::ofstream(dir_ / "put.tmp", std::ios::binary) << text;
        fs::rename(dir_ / "put.tmp", dir_ / kName);
    }
    std::string File() {
        std::ifstream in(dir_ / kName, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads key as the model and the profile do, and compares them.
    void CompareRead(const Model& m, const std::string& section, const std::string& key) {
        std::string expected;
        bool found = m.Find(section, key, expected);
        char buf[64];
        GetPrivateProfileString(section.c_str(), key.c_str(), "DEF", buf, sizeof buf, kName);
        // A buffer of 64 bytes holds 63 characters and the ending zero. "DEF" is no value in the
        // lists above, so a missing key cannot pass for a found one.
        std::string want = found ? expected.substr(0, sizeof buf - 1) : "DEF";
        // The profile hands values over as ANSI text: the one UTF-8 value of
        // the lines above comes back as its byte.
        if (want == "\xC3\xB7")
            want = "\xF7";
        EXPECT_EQ(buf, want) << "[" << section << "] " << key;
    }
    std::string Read(const char* section, const char* key) {
        char buf[64];
        GetPrivateProfileString(section, key, "DEF", buf, sizeof buf, kName);
        return buf;
    }
    // A flush: the file is the model's lines when a call changed them, and
    // as it was otherwise.
    void CompareFlush(Model& m, std::string& onDisk) {
        // Three nulls and the file name ask for the flush. A failed ASSERT leaves only this
        // helper; the test itself stops at its HasFailure check at the end of the round.
        ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, kName));
        // With nothing changed the file must keep its bytes, "\r\n" and a missing last line end
        // included: "[S]\r\nk=1" stays as it is, but after a write of "v" it becomes "[S]\nk=v\n".
        if (m.dirty)
            onDisk = m.Text();
        m.dirty = false;
        EXPECT_EQ(File(), onDisk);
    }

    static constexpr const char* kName = "model.ini";
    fs::path dir_;
};

TEST_F(ProfileModel, RandomFilesAndCallsGiveTheModelsAnswers) {
    // The seed is fixed, so a round that fails comes back on the next run.
    std::mt19937 rng(20240611);
    auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::string text = rng() % 4 == 0 ? "\xEF\xBB\xBF" : "";
        int count = static_cast<int>(rng() % 40);
        for (int i = 0; i < count; ++i)
            text += pick(kLines) + (rng() % 9 == 0 ? "\r\n" : "\n");
        if (rng() % 3 == 0)
            text += pick(kLines); // a last line without a line end
        Put(text);
        // text follows the file on the disk from here on, as CompareFlush changes it; put keeps
        // the starting text for the failure message.
        const std::string put = text;
        Model m(text);
        int calls = static_cast<int>(rng() % 30);
        for (int c = 0; c < calls; ++c) {
            std::string section = pick(kSections), key = pick(kKeys);
            // Of 11 draws 4 read, 3 write, 2 delete a key, 1 deletes a section and 1 flushes.
            // Changes therefore pile up between flushes, and reads meet lines not yet on the disk.
            switch (rng() % 11) {
            case 0:
            case 1:
            case 2:
            case 3:
                CompareRead(m, section, key);
                break;
            case 4:
            case 5:
            case 6: {
                std::string value = pick(kValues);
                // A key that is itself a header, a comment or a key with
                // an "=" is rare; the model takes the calculator's keys.
                if (key.find_first_of("[;=") != std::string::npos && rng() % 4 != 0)
                    key = "k";
                ASSERT_TRUE(
                    WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), kName));
                m.Write(section, key, value);
                break;
            }
            case 7:
            case 8:
                ASSERT_TRUE(
                    WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, kName));
                m.Delete(section, key);
                break;
            case 9:
                ASSERT_TRUE(WritePrivateProfileString(section.c_str(), nullptr, nullptr, kName));
                m.DeleteSection(section);
                break;
            default:
                CompareFlush(m, text);
                break;
            }
        }
        // After the calls the 7 sections are read with each of the 13 keys, mostly keys the calls
        // did not touch, and before the last flush, so that pending changes take part.
        for (const std::string& s : kSections)
            for (const std::string& k : kKeys)
                CompareRead(m, s, k);
        CompareFlush(m, text);
        ASSERT_FALSE(::testing::Test::HasFailure()) << "the file was:\n" << put;
    }
}

// The same duplicates, odd cases and damaged lines, written out: what the
// first start reads and what one save leaves.
TEST_F(ProfileModel, DuplicateOddCaseAndDamagedKeys) {
    // Three headers name S here: "[s]", " [ S ]" and "[S". The first line stands before any header
    // and belongs to no section.
    const std::string file = "k=before\n"
                             "[s]\n"
                             "K = first \n"
                             "k=second\n"
                             ";k=comment\n"
                             "k\n"
                             "=empty key\n"
                             "\tkk\t=tabs\n"
                             "[T]\n"
                             "k=other section\n"
                             " [ S ]\n"
                             "k=third\n"
                             "j=last\n"
                             "[S\n"
                             "j=no bracket\n";
    // "j" is found in the second section of the name, ahead of the one in "[S". ";k" finds
    // nothing, as that line is a comment, and "S]x" cannot match because a header's name ends at
    // its first "]".
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } reads[] = {
        {"S", "k", "first"},    {"s", "K", "first"}, {"S", "kk", "tabs"},
        {"S", "", "empty key"}, {"S", "j", "last"},  {"T", "k", "other section"},
        {"S", ";k", "DEF"},     {"X", "k", "DEF"},   {"S", "k\xC4", "DEF"},
        {"S]x", "k", "DEF"},
    };
    Put(file);
    for (const auto& r : reads)
        EXPECT_EQ(Read(r.section, r.key), r.value) << "[" << r.section << "] " << r.key;
    // A write replaces the first; a new key goes after the last key of the
    // first section of the name; a deletion takes every occurrence in the
    // sections of the name.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "1", kName));
    // Goes below "\tkk\t=tabs", the last key line of the first S section, although later sections
    // of the name hold keys too.
    ASSERT_TRUE(WritePrivateProfileString("S", "new", "2", kName));
    ASSERT_TRUE(WritePrivateProfileString("S", "j", nullptr, kName));
    // The deletion of "j" has just left "[S" as the last line. It is not blank, so an empty line
    // comes before the new header.
    ASSERT_TRUE(WritePrivateProfileString("U", "a ", "3", kName));
    ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, kName));
    EXPECT_EQ(File(), "k=before\n"
                      "[s]\n"
                      "K =1\n"
                      "k=second\n"
                      ";k=comment\n"
                      "k\n"
                      "=empty key\n"
                      "\tkk\t=tabs\n"
                      "new=2\n"
                      "[T]\n"
                      "k=other section\n"
                      " [ S ]\n"
                      "k=third\n"
                      "[S\n"
                      "\n"
                      "[U]\n"
                      "a =3\n");
}

} // namespace
