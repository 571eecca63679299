/*
 * Holds a profile's text as lines that point into the loaded byte buffer or into strings made by
 * later writes, and finds keys through hashes. Assign splits the buffer and notes the headers; the
 * first call for a section name gathers its headers, then its key lines, and later calls reuse
 * both. Ordinary writes and key deletions never shift lines_, because the index stores positions:
 * new lines hang on existing ones and deleted ones are flagged. Section deletions, and writes
 * whose key could change how a line parses, flatten the list first and rebuild the header index
 * afterwards.
 */
#include "platform/profile_text.h"

#include <algorithm>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    a = TrimBlanks(a);
    b = TrimBlanks(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The hash of a name as names are compared (FNV-1a, its bits mixed); never
// 0.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : TrimBlanks(name)) {
        // Folding and trimming must match SameName, or equal names would hash apart and lookups
        // would miss them. The cast keeps a byte such as 0xE4 from being sign-extended to
        // 0xFFFFFFE4.
        h ^= static_cast<unsigned char>(Lower(c));
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h ? h : 1; // 0 marks a deleted key line
}

// The index of the first of the n hashes from `from` on that equals hash, or
// n.
std::size_t NextHash(const std::uint32_t* hashes, std::size_t from, std::size_t n,
                     std::uint32_t hash) {
    std::size_t i = from;
#ifdef __SSE2__
    const __m128i want = _mm_set1_epi32(static_cast<int>(hash));
    for (; i + 4 <= n; i += 4) {
        __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hashes + i));
        // A match only stops the block loop; the scalar loop below rescans these four to find
        // which one it was, and also handles the last n % 4 hashes.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, want)) != 0)
            break;
    }
#endif
    for (; i < n; ++i)
        if (hashes[i] == hash)
            return i;
    return n;
}

std::string NameKey(std::string_view name) {
    std::string key(TrimBlanks(name));
    for (char& c : key)
        c = Lower(c);
    return key;
}

// The section a header line names, or false for a line that is no header.
bool HeaderName(std::string_view line, std::string_view& name) {
    std::string_view s = TrimBlanks(line);
    if (s.empty() || s.front() != '[')
        return false;
    s.remove_prefix(1);
    // Without a "]" find gives npos and substr takes the whole rest, so "[Main" names "Main".
    // Blanks inside the brackets stay in name; SameName, NameHash and NameKey trim them.
    name = s.substr(0, s.find(']'));
    return true;
}

// The key of a key line ("key=value"); comments, blank lines and lines
// without "=" are no key lines.
bool KeyOf(std::string_view line, std::string_view& key) {
    std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() == ';')
        return false;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = line.substr(0, eq);
    return true;
}

// A key whose line "key=value" is a key line of that key.
bool PlainKey(std::string_view key) {
    std::string_view t = TrimBlanks(key);
    return key.find('=') == std::string_view::npos &&
           (t.empty() || (t.front() != '[' && t.front() != ';'));
}

} // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

void ProfileText::Clear() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Every Line's data pointer and every view handed out by Find is dead after this.
    std::vector<char>().swap(bytes_);
    owned_.clear();
    std::vector<Line>().swap(lines_);
    after_.clear();
    headers_.clear();
    headerHashes_.clear();
    sections_.clear();
    liveLines_ = liveBytes_ = 0;
}

bool ProfileText::Assign(std::vector<char> bytes, std::size_t skip, std::size_t maxLines) {
    Clear();
    bytes_ = std::move(bytes);
    const char* p = bytes_.data() + std::min(skip, bytes_.size());
    const char* const end = bytes_.data() + bytes_.size();
    // As many lines as there may be (room is only taken as it is used).
    lines_.reserve(std::min(static_cast<std::size_t>(end - p) + 1, maxLines + 1));
    // Ends the line that starts at p, records it (and its header, if it is one), and moves p past
    // the line feed. Returns false once the count exceeds maxLines: with a limit of 2, the third
    // line fails.
    auto line = [&](const char* nl) {
        std::size_t size = static_cast<std::size_t>(nl - p);
        // Only one carriage return goes, so "a=1\r\n" is held as "a=1" and counted as 4 bytes, its
        // line feed included.
        if (size > 0 && p[size - 1] == '\r')
            --size;
        Line l{p, static_cast<std::uint32_t>(size), 0};
        lines_.push_back(l);
        Count(l, 1);
        const char* first = p;
        while (first < p + size && IsBlank(*first))
            ++first;
        if (first < p + size && *first == '[') {
            std::string_view name;
            HeaderName({p, size}, name);
            headers_.push_back(static_cast<std::uint32_t>(lines_.size() - 1));
            headerHashes_.push_back(NameHash(name));
        }
        p = nl + 1;
        return lines_.size() <= maxLines;
    };
    const char* q = p;
#ifdef __SSE2__
    // Sixteen bytes at a time: the line feeds among them, one by one.
    const __m128i feed = _mm_set1_epi8('\n');
    for (; end - q >= 16; q += 16) {
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), feed)));
        // mask has one bit per line feed in the block, and mask & (mask - 1) drops the lowest:
        // 0b0110 gives a line end at q + 1, then 0b0100 gives one at q + 2. A line may span
        // blocks, since p stays at its start while q moves on.
        for (; mask; mask &= mask - 1)
            if (!line(q + __builtin_ctz(mask))) {
                Clear();
                return false;
            }
    }
#endif
    for (; q < end; ++q)
        if (*q == '\n' && !line(q)) {
            Clear();
            return false;
        }
    // When the text ends in a line feed, p equals end here, so no empty extra line is made.
    if (p < end && !line(end)) { // the last line, without a line end
        Clear();
        return false;
    }
    return true;
}

// Keeps the live totals. Each line must be counted once when it comes in and once when it goes,
// and a changed line is taken out with its old size and put back with its new one.
void ProfileText::Count(const Line& l, int sign) {
    std::size_t bytes = static_cast<std::size_t>(l.size) + 1;
    if (sign > 0) {
        ++liveLines_;
        liveBytes_ += bytes;
    } else {
        --liveLines_;
        liveBytes_ -= bytes;
    }
}

ProfileText::Line ProfileText::Own(std::string text) {
    if (text.size() >= UINT32_MAX)
        throw std::bad_alloc();
    // A deque does not move its elements when one is added at the end, so pointers into earlier
    // strings stay good, even for short texts stored inside the string object. Replaced texts stay
    // here until Clear.
    owned_.push_back(std::move(text));
    const std::string& t = owned_.back();
    return Line{t.data(), static_cast<std::uint32_t>(t.size()), 0};
}

ProfileText::Section& ProfileText::SectionNamed(std::string_view section) {
    std::string name = NameKey(section);
    auto found = sections_.find(name);
    if (found != sections_.end())
        return found->second;
    // The entry is kept even when no header matches, so a repeated miss is cheap; AddHeader must
    // therefore update it when such a section is added later. References to map values survive
    // later insertions, but not Reindex.
    Section& s = sections_[name];
    const std::uint32_t hash = NameHash(section);
    for (std::size_t j = 0; j < headers_.size(); ++j) {
        if (headerHashes_[j] != hash)
            continue;
        std::string_view header;
        HeaderName({lines_[headers_[j]].data, lines_[headers_[j]].size}, header);
        // Different names can share a hash, so the spelling decides.
        if (SameName(header, section))
            s.headers.push_back(static_cast<std::uint32_t>(j));
    }
    return s;
}

void ProfileText::IndexKeys(Section& s) {
    if (s.indexed)
        return;
    s.indexed = true;
    for (std::uint32_t header : s.headers) {
        std::uint32_t from = headers_[header] + 1;
        // The section runs to the next header of any name, or to the end of the text.
        std::uint32_t to = header + 1 < headers_.size() ? headers_[header + 1]
                                                        : static_cast<std::uint32_t>(lines_.size());
        const bool first = header == s.headers.front();
        auto take = [&](Handle h) {
            const Line& l = At(h);
            std::string_view key;
            if (!(l.flags & kDeleted) && KeyOf({l.data, l.size}, key)) {
                s.keyHashes.push_back(NameHash(key));
                s.keyLines.push_back(h);
                if (first)
                    s.firstKeys.push_back(h);
            }
        };
        // The lines put right after the header are the section's too.
        for (std::uint32_t i = from - 1; i < to; ++i) {
            if (i >= from)
                take({i, -1});
            if (lines_[i].flags & kHasAfter)
                for (std::size_t a = 0; a < after_[i].size(); ++a)
                    take({i, static_cast<std::int32_t>(a)});
        }
    }
}

std::uint32_t ProfileText::FindKey(Section& s, std::string_view key, std::uint32_t hash,
                                   std::uint32_t from) {
    const std::size_t n = s.keyHashes.size();
    for (std::size_t i = NextHash(s.keyHashes.data(), from, n, hash); i < n;
         i = NextHash(s.keyHashes.data(), i + 1, n, hash)) {
        std::string_view spelled;
        // The hash only picks candidates. Deleted entries hold 0, which NameHash never returns, so
        // they are never picked.
        if (KeyOf(Text(s.keyLines[i]), spelled) && SameName(spelled, key))
            return static_cast<std::uint32_t>(i);
    }
    return kNone;
}

bool ProfileText::Find(std::string_view section, std::string_view key, std::string_view& value) {
    Section& s = SectionNamed(section);
    IndexKeys(s);
    std::uint32_t at = FindKey(s, key, NameHash(key));
    if (at == kNone)
        return false;
    std::string_view line = Text(s.keyLines[at]);
    // The "=" is there, as only lines accepted by KeyOf are indexed. The view points into bytes_
    // or owned_, so it lasts until Clear or the next Assign.
    value = line.substr(line.find('=') + 1);
    return true;
}

std::uint32_t ProfileText::Append(Line l) {
    if (lines_.size() >= kNone - 1)
        throw std::bad_alloc();
    lines_.push_back(l);
    Count(l, 1);
    return static_cast<std::uint32_t>(lines_.size() - 1);
}

void ProfileText::AddHeader(std::uint32_t i) {
    std::string_view name;
    HeaderName({lines_[i].data, lines_[i].size}, name);
    headers_.push_back(i);
    headerHashes_.push_back(NameHash(name));
    // Only a name already looked up has an entry to extend; any other finds this header through
    // headers_ when SectionNamed first gathers it.
    auto found = sections_.find(NameKey(name));
    if (found != sections_.end())
        found->second.headers.push_back(static_cast<std::uint32_t>(headers_.size() - 1));
}

bool ProfileText::LastLine(std::string_view& line) {
    for (std::size_t i = lines_.size(); i-- > 0;) {
        // Lines hung on line i follow it in the text, so going backwards they are looked at before
        // line i itself.
        if (lines_[i].flags & kHasAfter) {
            const std::vector<Line>& after = after_[static_cast<std::uint32_t>(i)];
            for (std::size_t a = after.size(); a-- > 0;)
                if (!(after[a].flags & kDeleted)) {
                    line = {after[a].data, after[a].size};
                    return true;
                }
        }
        if (!(lines_[i].flags & kDeleted)) {
            line = {lines_[i].data, lines_[i].size};
            return true;
        }
    }
    return false;
}

bool ProfileText::Write(std::string_view section, std::string_view key, std::string_view value) {
    if (!PlainKey(key))
        return WriteFlat(section, key, value);
    Section& s = SectionNamed(section);
    IndexKeys(s);
    const std::uint32_t hash = NameHash(key);
    if (std::uint32_t at = FindKey(s, key, hash); at != kNone) {
        Line& l = At(s.keyLines[at]);
        std::string_view old{l.data, l.size};
        // Keeps the key's spelling from the file: "a =2.5" with the value 3 becomes "a =3", even
        // if the caller wrote "A".
        std::string updated(old.substr(0, old.find('=')));
        updated += '=';
        updated += value;
        if (updated == old)
            return false;
        // Made before the counts are touched, so that if it throws, the line and the totals are as
        // they were.
        Line now = Own(std::move(updated));
        Count(l, -1);
        l.data = now.data;
        l.size = now.size;
        Count(l, 1);
        return true;
    }
    std::string entry(key);
    entry += '=';
    entry += value;
    if (s.headers.empty()) {
        std::string_view last;
        if (LastLine(last) && !TrimBlanks(last).empty())
            Append(Own(std::string()));
        std::string header = "[";
        header += section;
        header += ']';
        AddHeader(Append(Own(std::move(header))));
        const Handle h{Append(Own(std::move(entry))), -1};
        // The key belongs to the section the new header names (its name
        // runs to its first "]").
        std::string_view name;
        // This may not be the section asked for: "a]b" writes the header "[a]b]", which names "a".
        // The key is added to the entry of "a" if that is already indexed; otherwise IndexKeys
        // picks it up later.
        HeaderName({lines_[headers_.back()].data, lines_[headers_.back()].size}, name);
        auto found = sections_.find(NameKey(name));
        if (found != sections_.end() && found->second.indexed) {
            Section& named = found->second;
            named.keyHashes.push_back(hash);
            named.keyLines.push_back(h);
            if (named.headers.size() == 1)
                named.firstKeys.push_back(h);
        }
        return true;
    }
    // After the last key line of the first section of the name, or right
    // after its header.
    std::vector<Handle>& keys = s.firstKeys;
    // DeleteKey leaves its lines in firstKeys, so they are dropped here, until the last one is
    // live.
    while (!keys.empty() && (At(keys.back()).flags & kDeleted))
        keys.pop_back();
    const std::uint32_t anchor = keys.empty() ? headers_[s.headers.front()] : keys.back().line;
    Line l = Own(std::move(entry));
    std::vector<Line>& after = after_[anchor];
    after.push_back(l);
    lines_[anchor].flags |= kHasAfter;
    Count(l, 1);
    const Handle h{anchor, static_cast<std::int32_t>(after.size() - 1)};
    keys.push_back(h);
    // Going at the end is fine even when the name has several sections and this line comes earlier
    // in the file: FindKey found no live line of this key, so there is no order among duplicates
    // to keep.
    s.keyHashes.push_back(hash);
    s.keyLines.push_back(h);
    return true;
}

bool ProfileText::DeleteKey(std::string_view section, std::string_view key) {
    Section& s = SectionNamed(section);
    IndexKeys(s);
    const std::uint32_t hash = NameHash(key);
    bool changed = false;
    for (std::uint32_t at = FindKey(s, key, hash); at != kNone;
         at = FindKey(s, key, hash, at + 1)) {
        Line& l = At(s.keyLines[at]);
        l.flags |= kDeleted;
        Count(l, -1);
        // Zeroing the hash hides the line from FindKey, so it cannot be deleted and counted out
        // twice.
        s.keyHashes[at] = 0;
        changed = true;
    }
    return changed;
}

// Drops deleted lines and puts hung ones in their places in lines_. The totals stay right, since
// deleted lines were already counted out, but headers_ and sections_ hold old positions until
// Reindex runs.
void ProfileText::Flatten() {
    std::vector<Line> flat;
    flat.reserve(liveLines_);
    ForEachLine([&](const char* data, std::size_t size) {
        flat.push_back({data, static_cast<std::uint32_t>(size), 0});
    });
    lines_.swap(flat);
    after_.clear();
}

void ProfileText::Reindex() {
    headers_.clear();
    headerHashes_.clear();
    // Key lines are not indexed here; each section is gathered again when next asked for. Deleted
    // flags are not looked at, so lines_ must already be flat.
    sections_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (HeaderName({lines_[i].data, lines_[i].size}, name)) {
            headers_.push_back(static_cast<std::uint32_t>(i));
            headerHashes_.push_back(NameHash(name));
        }
    }
}

bool ProfileText::WriteFlat(std::string_view section, std::string_view key,
                            std::string_view value) {
    Flatten();
    // The sections of the name, as ranges of lines after their headers.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    bool inside = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (!HeaderName({lines_[i].data, lines_[i].size}, name))
            continue;
        // Any header closes the open range, even one of the same name, which then opens a range of
        // its own.
        if (inside)
            ranges.push_back({begin, i});
        inside = SameName(name, section);
        begin = i + 1;
    }
    if (inside)
        ranges.push_back({begin, lines_.size()});
    std::string entry(key);
    entry += '=';
    entry += value;
    bool changed = true;
    // lines_.size() stands for "not found" and also stops the inner loop in later ranges once
    // there is a hit, so the first occurrence wins.
    std::size_t found = lines_.size();
    for (const auto& [from, to] : ranges)
        for (std::size_t i = from; i < to && found == lines_.size(); ++i) {
            std::string_view k;
            if (KeyOf({lines_[i].data, lines_[i].size}, k) && SameName(k, key))
                found = i;
        }
    if (found < lines_.size()) {
        std::string_view old{lines_[found].data, lines_[found].size};
        std::string updated(old.substr(0, old.find('=')));
        updated += '=';
        updated += value;
        changed = updated != old;
        if (changed) {
            Count(lines_[found], -1);
            lines_[found] = Own(std::move(updated));
            Count(lines_[found], 1);
        }
    } else if (ranges.empty()) {
        if (!lines_.empty() && !TrimBlanks({lines_.back().data, lines_.back().size}).empty())
            Append(Own(std::string()));
        std::string header = "[";
        header += section;
        header += ']';
        Append(Own(std::move(header)));
        Append(Own(std::move(entry)));
    } else {
        // With no key line in the first section, pos stays right after its header; otherwise it
        // ends just past the last key line, ahead of any trailing comments or blank lines.
        std::size_t pos = ranges.front().first;
        for (std::size_t i = ranges.front().first; i < ranges.front().second; ++i) {
            std::string_view k;
            if (KeyOf({lines_[i].data, lines_[i].size}, k))
                pos = i + 1;
        }
        Line l = Own(std::move(entry));
        lines_.insert(lines_.begin() + static_cast<long>(pos), l);
        Count(l, 1);
    }
    // Needed even when the text did not change, because Flatten has already moved the lines.
    Reindex();
    return changed;
}

bool ProfileText::DeleteSection(std::string_view section) {
    Flatten();
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    bool inside = false, changed = false;
    for (const Line& l : lines_) {
        std::string_view name;
        // inside changes only at headers, so a matching header goes together with its lines, and
        // lines before the first header are kept.
        if (HeaderName({l.data, l.size}, name))
            inside = SameName(name, section);
        if (inside) {
            Count(l, -1);
            changed = true;
        } else {
            kept.push_back(l);
        }
    }
    lines_.swap(kept);
    Reindex();
    return changed;
}
