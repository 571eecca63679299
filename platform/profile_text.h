// The text of one profile file as the profile calls hold it between calls:
// its lines, the writes made to them, and an index that finds a key without
// going through the other lines of the file. The file is split into lines
// once; a section's keys are indexed the first time one of them is asked
// for, and a write changes only the lines it writes, so that reading and
// saving a file of a million lines costs about what reading and writing
// its bytes does.
//
// The conventions are those of platform/profile.h: a header line is one
// whose first character after blanks is "["; its name runs to the first
// "]" (or the end of the line); the lines after it, up to the next header,
// are its section. A key line in a section is one that holds "=" and is
// neither blank nor a comment (";" first after blanks); its key is what
// stands before the first "=". Names are compared without regard to ASCII
// case and to the blanks around them. Where a section or a key occurs more
// than once, a read and a write take the first occurrence of the key in
// the sections of that name, in the order of the file, and a deletion
// takes every occurrence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// s without the blanks (spaces, tabs) at its ends.
std::string_view TrimBlanks(std::string_view s);

class ProfileText {
  public:
    ProfileText() = default;
    ProfileText(const ProfileText&) = delete;
    ProfileText& operator=(const ProfileText&) = delete;

    // Takes the bytes of a file, from byte skip on (after its byte-order
    // mark), as its lines: each line without its line end and a carriage
    // return right before it; a last line without a line end is a line too.
    // Takes nothing and returns false when they are more than maxLines.
    bool Assign(std::vector<char> bytes, std::size_t skip, std::size_t maxLines);
    // No lines at all.
    void Clear();

    // The text after the "=" of the first line of key in the sections named
    // section, as it stands, or false when there is none.
    bool Find(std::string_view section, std::string_view key, std::string_view& value);
    // Makes value the value of key in section: the first line of the key
    // keeps its spelling up to its "=" and takes the new value; a new key
    // goes after the last key line of the first section of that name (right
    // after its header when it has none); a new section, with the key, goes
    // at the end, after a blank line unless the last line is blank. Returns
    // whether the text changed.
    bool Write(std::string_view section, std::string_view key, std::string_view value);
    // Deletes every line of key in the sections named section. Returns
    // whether the text changed.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Deletes every section of that name, its header and its lines. Returns
    // whether the text changed.
    bool DeleteSection(std::string_view section);

    // The lines of the text, and its size as written: each line with its
    // line end.
    std::size_t LineCount() const { return liveLines_; }
    std::size_t ByteCount() const { return liveBytes_; }

    // Calls out(data, size) with each line, in order, without its line end.
    template <typename Out> void ForEachLine(Out&& out) const {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& l = lines_[i];
            if (!(l.flags & kDeleted))
                out(l.data, static_cast<std::size_t>(l.size));
            if (l.flags & kHasAfter)
                for (const Line& a : after_.at(static_cast<std::uint32_t>(i)))
                    if (!(a.flags & kDeleted))
                        out(a.data, static_cast<std::size_t>(a.size));
        }
    }

  private:
    static constexpr std::uint8_t kDeleted = 1;
    static constexpr std::uint8_t kHasAfter = 2; // lines were put after this one
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Line {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::uint8_t flags = 0;
    };
    // A line: one of lines_, or one put after it (the index in its list).
    struct Handle {
        std::uint32_t line = 0;
        std::int32_t after = -1;
    };
    // Every section of one name, and (once a key of it was asked for) its
    // key lines, in order, each with the hash of its key (0 once deleted):
    // a section of the calculator's holds a few dozen keys, and even a
    // million are looked through in a fraction of a millisecond.
    struct Section {
        std::vector<std::uint32_t> headers; // indices into headers_
        bool indexed = false;
        std::vector<std::uint32_t> keyHashes;
        std::vector<Handle> keyLines;
        std::vector<Handle> firstKeys; // the key lines of the first section, where keys are added
    };

    Line& At(Handle h) {
        return h.after < 0 ? lines_[h.line] : after_[h.line][static_cast<std::size_t>(h.after)];
    }
    std::string_view Text(Handle h) {
        const Line& l = At(h);
        return {l.data, l.size};
    }
    Line Own(std::string text);
    void Count(const Line& l, int sign);

    Section& SectionNamed(std::string_view section);
    void IndexKeys(Section& s);
    // The next key line of key (whose hash is given) from index from on, or
    // kNone.
    std::uint32_t FindKey(Section& s, std::string_view key, std::uint32_t hash,
                          std::uint32_t from = 0);
    // A header line at lines_[i], put at the end: known to the sections of
    // its name.
    void AddHeader(std::uint32_t i);
    // A line put at the end of the text.
    std::uint32_t Append(Line l);
    // The last line of the text, or false.
    bool LastLine(std::string_view& line);

    // Every write that the index cannot follow (a key that is itself a
    // header, a comment or holds "=", the deletion of sections) is done on
    // the plain list of lines, which the index is then made from again.
    void Flatten();
    void Reindex();
    bool WriteFlat(std::string_view section, std::string_view key, std::string_view value);

    std::vector<char> bytes_;       // the file's bytes, which its lines point into
    std::deque<std::string> owned_; // the text of each line written since
    std::vector<Line> lines_;
    std::unordered_map<std::uint32_t, std::vector<Line>> after_;
    std::vector<std::uint32_t> headers_;                // the header lines, in order
    std::vector<std::uint32_t> headerHashes_;           // the hash of each one's name
    std::unordered_map<std::string, Section> sections_; // by name, lower case, no blanks
    std::size_t liveLines_ = 0, liveBytes_ = 0;
};
