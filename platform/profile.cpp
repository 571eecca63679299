#include "platform/profile.h"

#include "platform/ansi.h"
#include "platform/write_all.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <vector>
#ifdef _WIN32
#include "platform/win32/native_system.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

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
    bool mark = false; // the file begins with a UTF-8 byte-order mark
    // Why the lines are not the file's (they are then empty), or None.
    ProfileRefusal unread = ProfileRefusal::None;
    ProfileRefusal refusal = ProfileRefusal::None; // of the last flush
};

std::map<std::string, ProfileFile>& Cache() {
    static std::map<std::string, ProfileFile> cache;
    return cache;
}

#ifdef _WIN32
Signature SignatureOf(const std::string& path) {
    Signature s;
    w32::FileStatus st = w32::StatusOf(path);
    if (!st.exists)
        return s;
    s.exists = true;
    s.dev = static_cast<dev_t>(st.volume);
    s.ino = static_cast<ino_t>(st.id);
    s.size = static_cast<off_t>(st.size);
    s.mtimeSec = static_cast<long long>(st.writeTime / 10000000u);
    s.mtimeNsec = static_cast<long>(st.writeTime % 10000000u * 100u);
    s.mode = st.readOnly ? 1 : 0;
    return s;
}

#else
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

#endif

constexpr char kMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kMarkSize = sizeof kMark - 1;

// Skips the byte-order mark at the start of the first line, and notes it.
void SkipMark(ProfileFile& f, std::string& line) {
    if (f.lines.empty() && !f.mark && line.compare(0, kMarkSize, kMark) == 0) {
        f.mark = true;
        line.erase(0, kMarkSize);
    }
}

// Ends a line of the file; its carriage return is dropped.
void AddLine(ProfileFile& f, std::string& line) {
    SkipMark(f, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    f.lines.push_back(std::move(line));
    line.clear();
}

#ifdef _WIN32
// Reads the file at path into f.lines, whole. A directory reads as empty
// without being opened; so does a file that cannot be read whole, which
// f.unread then notes.
void ReadLines(const std::string& path, ProfileFile& f) {
    f.lines.clear();
    f.mark = false;
    f.unread = ProfileRefusal::None;
    w32::FileStatus st = w32::StatusOf(path);
    if (!st.exists) {
        if (st.unreachable)
            f.unread = ProfileRefusal::Unreadable;
        return;
    }
    if (st.directory)
        return;
    std::string bytes;
    bool tooLarge = false;
    if (!w32::ReadWholeFile(path, kProfileMaxBytes, bytes, tooLarge)) {
        f.unread = ProfileRefusal::Unreadable;
        return;
    }
    if (tooLarge)
        f.unread = ProfileRefusal::TooLarge;
    std::string line;
    std::string_view rest = bytes;
    for (std::size_t nl;
         f.unread == ProfileRefusal::None && (nl = rest.find('\n')) != std::string_view::npos;) {
        line.assign(rest.substr(0, nl));
        AddLine(f, line);
        rest.remove_prefix(nl + 1);
        if (f.lines.size() > kProfileMaxLines)
            f.unread = ProfileRefusal::TooLarge;
    }
    line.assign(rest);
    SkipMark(f, line); // a file of one line without a line end
    if (!line.empty() && f.unread == ProfileRefusal::None)
        AddLine(f, line); // the last line, without a line end
    if (f.unread != ProfileRefusal::None) {
        std::vector<std::string>().swap(f.lines);
        f.mark = false;
    }
}
#else
// Reads the file at path into f.lines, whole. Anything that is not a
// regular file (missing, a directory, a device, a pipe) reads as empty
// without being opened; so does a file that cannot be read whole, which
// f.unread then notes.
void ReadLines(const std::string& path, ProfileFile& f) {
    f.lines.clear();
    f.mark = false;
    f.unread = ProfileRefusal::None;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A file that may be there but cannot be reached is not known to
        // be missing.
        if (errno == EACCES || errno == EIO)
            f.unread = ProfileRefusal::Unreadable;
        return;
    }
    if (!S_ISREG(st.st_mode))
        return;
    // O_NONBLOCK: a pipe put in the file's place since the stat must not
    // hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT)
            f.unread = ProfileRefusal::Unreadable;
        return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    if (static_cast<std::size_t>(st.st_size) > kProfileMaxBytes)
        f.unread = ProfileRefusal::TooLarge;
    std::string line;
    std::size_t total = 0;
    char chunk[16384];
    while (f.unread == ProfileRefusal::None) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            f.unread = ProfileRefusal::Unreadable;
            break;
        }
        if (n == 0)
            break;
        total += static_cast<std::size_t>(n);
        if (total > kProfileMaxBytes) {
            f.unread = ProfileRefusal::TooLarge; // it grew while it was read
            break;
        }
        std::string_view rest(chunk, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = rest.find('\n')) != std::string_view::npos;) {
            line.append(rest.substr(0, nl));
            AddLine(f, line);
            rest.remove_prefix(nl + 1);
        }
        line.append(rest);
        if (f.lines.size() > kProfileMaxLines)
            f.unread = ProfileRefusal::TooLarge;
    }
    ::close(fd);
    SkipMark(f, line); // a file of one line without a line end
    if (!line.empty() && f.unread == ProfileRefusal::None)
        AddLine(f, line); // the last line, without a line end
    if (f.unread != ProfileRefusal::None) {
        // Nothing of a file that could not be read whole is taken.
        std::vector<std::string>().swap(f.lines);
        f.mark = false;
    }
}

#endif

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
        ReadLines(path, f);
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

#ifdef _WIN32
// Replaces the file at path by the lines of f: the new text goes to a file
// beside it, is flushed to the disk and moved over it (MoveFileEx with
// replace and write-through), so the old file stays whole when any step
// fails. A symbolic link or junction in its place stays: the file it leads
// to is replaced. Left as they are: a directory, a link that leads nowhere
// or to a directory, and a file with the read-only attribute.
ProfileRefusal ReplaceFile(const std::string& path, const ProfileFile& f) {
    std::string target = path;
    w32::FileStatus st = w32::StatusOf(path);
    if (st.exists && st.reparsePoint) {
        target = w32::FinalPath(path);
        if (target.empty())
            return ProfileRefusal::NotAFile;
        st = w32::StatusOf(target);
    }
    if (st.exists && (st.directory || st.reparsePoint))
        return ProfileRefusal::NotAFile;
    if (st.exists && st.readOnly)
        return ProfileRefusal::ReadOnly;
    std::size_t slash = target.find_last_of("/\\");
    if (target == path && slash != std::string::npos &&
        !w32::MakeDirectories(target.substr(0, slash)))
        return ProfileRefusal::Failed;
    std::string text = f.mark ? std::string(kMark) : std::string();
    for (const std::string& line : f.lines) {
        text += line;
        text += '\n';
    }
    return w32::ReplaceWholeFile(target, text.data(), text.size()) ? ProfileRefusal::None
                                                                   : ProfileRefusal::Failed;
}
#else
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

// Writes the lines, each with its line end, after the byte-order mark the
// file began with.
bool WriteLines(int fd, const ProfileFile& f) {
    std::string buffer;
    if (f.mark)
        buffer = kMark;
    auto flush = [&] {
        if (!WriteAllBytes(fd, buffer.data(), buffer.size()))
            return false;
        buffer.clear();
        return true;
    };
    constexpr std::size_t kBlock = 1 << 16;
    for (const std::string& line : f.lines) {
        buffer += line;
        buffer += '\n';
        if (buffer.size() >= kBlock && !flush())
            return false;
    }
    return flush();
}

bool SyncFd(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// The directory of path ("/" for a file at the root, "." for a bare name)
// and its last component.
void SplitPath(const std::string& path, std::string& dir, std::string& base) {
    std::size_t slash = path.find_last_of('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a flush writes for the file at path: the path itself or, through
// the symbolic links that stand there, the regular file they lead to or the
// place where a file may be made. Sets exists and old (the file's status)
// for a regular file; returns false when no regular file is or may be
// there.
bool WritePlace(const std::string& path, std::string& target, bool& exists, struct stat& old) {
    target = path;
    exists = false;
    for (int links = 0; links <= 40; ++links) {
        if (::lstat(target.c_str(), &old) != 0)
            return errno == ENOENT; // a new file here, if its directory takes one
        if (S_ISREG(old.st_mode)) {
            exists = true;
            return true;
        }
        if (!S_ISLNK(old.st_mode))
            return false;
        std::vector<char> to(static_cast<std::size_t>(PATH_MAX) + 1);
        ssize_t n = ::readlink(target.c_str(), to.data(), to.size() - 1);
        if (n <= 0)
            return false;
        std::string next(to.data(), static_cast<std::size_t>(n));
        if (next[0] != '/') {
            std::string dir, base;
            SplitPath(target, dir, base);
            next = dir + "/" + next;
        }
        target = std::move(next);
    }
    return false; // a loop of links
}

// Whether a file is left as its user made it: one the running user may not
// write to, or one without write permission for anyone, which root (whom
// permissions do not stop) leaves alone as well.
bool IsReadOnly(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// Gives the complete, synced file fd the spare name in directory dfd.
// Linking a file opened with O_TMPFILE by its descriptor takes a privilege;
// its name under /proc/self/fd does not.
bool LinkSpare(int fd, int dfd, const std::string& spare) {
    if (::linkat(fd, "", dfd, spare.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), dfd, spare.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives fd its mode, writes the lines to it and syncs it.
bool Fill(int fd, mode_t mode, const ProfileFile& f) {
    ::fchmod(fd, mode);
    return WriteLines(fd, f) && SyncFd(fd);
}

// Replaces the file at path by the lines of f. The new text has no name
// until it is complete: it goes to an unnamed file (O_TMPFILE) in the
// file's directory, is synced, linked as ".NAME.new" and renamed over the
// file. Where the file system has no O_TMPFILE (or /proc is missing) it is
// written under that spare name itself. A spare left by a save killed
// before its rename is removed first. The old file stays whole when any
// step fails.
ProfileRefusal ReplaceFile(const std::string& path, const ProfileFile& f) {
    std::string target;
    bool exists = false;
    struct stat old {};
    if (!WritePlace(path, target, exists, old))
        return ProfileRefusal::NotAFile;
    if (exists && IsReadOnly(target, old))
        return ProfileRefusal::ReadOnly;
    std::string dir, base;
    SplitPath(target, dir, base);
    // The configuration directory is made on a first save; a link's
    // directory must be there already.
    if (target == path && !MakeDirectories(dir))
        return ProfileRefusal::Failed;

    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return ProfileRefusal::Failed;
    mode_t mode = exists ? old.st_mode & 07777 : 0600;
    std::string spare = "." + base + ".new";
    bool ok = false, named = false;
    int fd = ::openat(dfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ok = Fill(fd, mode, f); // on a full disk the unnamed file just goes
        if (ok) {
            ::unlinkat(dfd, spare.c_str(), 0);
            named = LinkSpare(fd, dfd, spare);
        }
        ::close(fd);
    }
    if (fd < 0 || (ok && !named)) {
        // No unnamed files here, or no way to name one: the spare name from
        // the start.
        ::unlinkat(dfd, spare.c_str(), 0);
        fd = ::openat(dfd, spare.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        named = fd >= 0;
        ok = named && Fill(fd, mode, f);
        if (named)
            ok = (::close(fd) == 0) && ok;
    }
    ok = ok && named && ::renameat(dfd, spare.c_str(), dfd, base.c_str()) == 0;
    if (!ok && named)
        ::unlinkat(dfd, spare.c_str(), 0);
    // The rename itself reaches the disk with the directory.
    if (ok)
        SyncFd(dfd);
    ::close(dfd);
    return ok ? ProfileRefusal::None : ProfileRefusal::Failed;
}

#endif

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
#ifdef _WIN32
    std::string appData = w32::RoamingAppData();
    if (!appData.empty())
        return appData + "/Vexilo";
#endif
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
#ifdef _WIN32
    // A path on a drive ("C:/...") or a share ("//server/...").
    if ((name.size() > 1 && name[1] == ':') || name[0] == '\\')
        return name;
#endif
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
        if (it == Cache().end())
            return TRUE;
        ProfileFile& f = it->second;
        f.refusal = ProfileRefusal::None;
        if (!f.dirty)
            return TRUE;
        // A file that could not be read is not replaced by what was written
        // without it.
        f.refusal = f.unread != ProfileRefusal::None ? f.unread : ReplaceFile(path, f);
        if (f.refusal != ProfileRefusal::None)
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

ProfileRefusal ProfileFlushRefusal(const char* fileName) {
    if (!fileName)
        return ProfileRefusal::None;
    auto it = Cache().find(ProfilePath(fileName));
    return it == Cache().end() ? ProfileRefusal::None : it->second.refusal;
}
