#include "platform/profile.h"

#include "platform/ansi.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string g_dir;

// What identifies one version of a file on the disk.
struct Signature {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeSec = 0;
    long mtimeNsec = 0;
    mode_t mode = 0;

    bool operator==(const Signature&) const = default;
};

// A profile file as its lines (the bytes of the file, without line ends),
// held between calls.
struct ProfileFile {
    bool loaded = false;
    bool dirty = false; // writes wait for the flush
    Signature sig;
    std::vector<std::string> lines;
};

std::map<std::string, ProfileFile>& Cache() {
    static std::map<std::string, ProfileFile> cache;
    return cache;
}

Signature SignatureOf(const std::string& path) {
    Signature s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.mode = st.st_mode;
    return s;
}

// The text of a regular file, at most kProfileMaxBytes of it. Anything else
// (missing, a directory, a device, a pipe, unreadable) reads as empty.
std::string ReadText(const std::string& path) {
    std::string text;
    // O_NONBLOCK: a pipe in the file's place must not hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return text;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return text;
    }
    char chunk[8192];
    while (text.size() < kProfileMaxBytes) {
        std::size_t want = std::min(sizeof chunk, kProfileMaxBytes - text.size());
        ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    bool cut = text.size() >= kProfileMaxBytes;
    ::close(fd);
    if (cut) {
        // The last line may be cut in the middle: drop it.
        std::size_t end = text.rfind('\n');
        text.resize(end == std::string::npos ? 0 : end + 1);
    }
    return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The section a header line names, or false for a line that is no header.
bool SectionHeader(const std::string& line, std::string_view& name) {
    std::string_view s = Trim(line);
    if (s.empty() || s.front() != '[')
        return false;
    s.remove_prefix(1);
    std::size_t close = s.find(']');
    name = close == std::string_view::npos ? s : s.substr(0, close);
    return true;
}

// The key and value of a key line ("key=value"); comments, blank lines and
// lines without "=" are no key lines.
bool KeyLine(const std::string& line, std::string_view& key, std::string_view& value) {
    std::string_view s = line;
    std::string_view t = Trim(s);
    if (t.empty() || t.front() == ';')
        return false;
    std::size_t eq = s.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = s.substr(0, eq);
    value = s.substr(eq + 1);
    return true;
}

// Lines [begin, end) of each section of that name.
struct Range {
    std::size_t begin, end;
};
std::vector<Range> Sections(const std::vector<std::string>& lines, std::string_view section) {
    std::vector<Range> out;
    bool inside = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (!SectionHeader(lines[i], name))
            continue;
        if (inside)
            out.push_back({begin, i});
        inside = SameName(name, section);
        begin = i + 1;
    }
    if (inside)
        out.push_back({begin, lines.size()});
    return out;
}

// The line of the first occurrence of key in the sections, or -1.
long FindKey(const std::vector<std::string>& lines, const std::vector<Range>& sections,
             std::string_view key) {
    for (const Range& r : sections)
        for (std::size_t i = r.begin; i < r.end; ++i) {
            std::string_view k, v;
            if (KeyLine(lines[i], k, v) && SameName(k, key))
                return static_cast<long>(i);
        }
    return -1;
}

// The cached lines of the file at path, read again when the file changed on
// the disk and no writes are pending.
ProfileFile& Load(const std::string& path) {
    ProfileFile& f = Cache()[path];
    if (f.dirty)
        return f;
    Signature now = SignatureOf(path);
    if (!f.loaded || !(now == f.sig)) {
        f.lines = SplitLines(ReadText(path));
        f.sig = now;
        f.loaded = true;
    }
    return f;
}

// The value of a key, as the file holds it with its blanks dropped, or
// false.
bool Lookup(const char* section, const char* key, const char* fileName, std::string& value) {
    ProfileFile& f = Load(ProfilePath(fileName));
    std::string_view sec = section, k = key;
    std::vector<Range> ranges = Sections(f.lines, sec);
    long at = FindKey(f.lines, ranges, k);
    if (at < 0)
        return false;
    std::string_view name, v;
    KeyLine(f.lines[static_cast<std::size_t>(at)], name, v);
    // A value ends at a stray zero byte of a damaged file.
    v = v.substr(0, v.find('\0'));
    value.assign(Trim(v));
    return true;
}

bool MakeDirectories(const std::string& dir) {
    if (dir.empty())
        return true;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash)))
        return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFd(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Replaces the file at path by the lines: a temporary file beside it, synced,
// then renamed over it. The old file stays whole when any step fails.
bool ReplaceFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string target = path;
    // A link to the profile keeps pointing at the new file.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    std::size_t slash = target.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (slash != std::string::npos && !MakeDirectories(dir.empty() ? "/" : dir))
        return false;

    struct stat old {};
    bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode))
        return false;

    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }

    std::string tmp = (dir.empty() ? std::string() : dir + "/") + "." + base + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    if (hadOld && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, text) && SyncFd(fd);
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(name.data(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    int dfd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        SyncFd(dfd);
        ::close(dfd);
    }
    return true;
}

// The text handed to a write, as one line: the caller's bytes up to the
// first line break.
std::string OneLine(const char* text) {
    std::string_view s = text;
    std::size_t br = s.find_first_of("\r\n");
    if (br != std::string_view::npos)
        s = s.substr(0, br);
    return std::string(s);
}

} // namespace

void SetProfileDirectory(const std::string& dir) {
    g_dir = dir;
}

std::string ProfileDirectory() {
    if (!g_dir.empty())
        return g_dir;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/vexilo";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/vexilo";
}

std::string ProfilePath(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (!name.empty() && name[0] == '/')
        return name;
    return ProfileDirectory() + "/" + name;
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* fileName) {
    if (!buffer || size < 1)
        return 0;
    buffer[0] = '\0';
    if (!section || !key || !fileName)
        return 0;
    std::string value;
    if (Lookup(section, key, fileName, value))
        value = AnsiFromUtf8OrAnsi(value); // written so, or in UTF-8 by an earlier version
    else
        value.assign(Trim(def ? def : ""));
    std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(std::strlen(buffer));
}

UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* fileName) {
    if (!section || !key || !fileName)
        return static_cast<UINT>(def);
    std::string value;
    if (!Lookup(section, key, fileName, value) || value.empty())
        return static_cast<UINT>(def);
    std::size_t i = 0;
    bool negative = false;
    if (value[i] == '+' || value[i] == '-')
        negative = value[i++] == '-';
    UINT v = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        v = v * 10u + static_cast<UINT>(value[i] - '0'); // wraps modulo 2^32
    return negative ? 0u - v : v;
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
    if (!fileName)
        return FALSE;
    std::string path = ProfilePath(fileName);
    if (!section) {
        if (key || value)
            return FALSE;
        // The flush.
        auto it = Cache().find(path);
        if (it == Cache().end() || !it->second.dirty)
            return TRUE;
        ProfileFile& f = it->second;
        if (!ReplaceFile(path, f.lines))
            return FALSE;
        f.dirty = false;
        f.sig = SignatureOf(path);
        return TRUE;
    }

    ProfileFile& f = Load(path);
    std::string sec = OneLine(section);
    std::vector<Range> ranges = Sections(f.lines, sec);

    if (!key) {
        // Delete the section: its header and its lines.
        for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
            f.lines.erase(f.lines.begin() + static_cast<long>(r->begin) - 1,
                          f.lines.begin() + static_cast<long>(r->end));
        f.dirty = f.dirty || !ranges.empty();
        return TRUE;
    }

    std::string k = OneLine(key);
    if (!value) {
        // Delete the key wherever the sections of that name hold it.
        for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
            for (std::size_t i = r->end; i-- > r->begin;) {
                std::string_view name, v;
                if (KeyLine(f.lines[i], name, v) && SameName(name, k)) {
                    f.lines.erase(f.lines.begin() + static_cast<long>(i));
                    f.dirty = true;
                }
            }
        return TRUE;
    }

    std::string v = OneLine(value);
    long at = FindKey(f.lines, ranges, k);
    if (at >= 0) {
        std::string& line = f.lines[static_cast<std::size_t>(at)];
        std::string kept = line.substr(0, line.find('='));
        std::string updated = kept + "=" + v;
        if (updated != line) {
            line = std::move(updated);
            f.dirty = true;
        }
        return TRUE;
    }
    if (ranges.empty()) {
        if (!f.lines.empty() && !Trim(f.lines.back()).empty())
            f.lines.emplace_back();
        f.lines.push_back("[" + sec + "]");
        f.lines.push_back(k + "=" + v);
    } else {
        // After the last key of the section (a comment at its end is taken
        // as the next section's); right after the header when it has none.
        const Range& r = ranges.front();
        std::size_t pos = r.begin;
        for (std::size_t i = r.begin; i < r.end; ++i) {
            std::string_view name, val;
            if (KeyLine(f.lines[i], name, val))
                pos = i + 1;
        }
        f.lines.insert(f.lines.begin() + static_cast<long>(pos), k + "=" + v);
    }
    f.dirty = true;
    return TRUE;
}
