#include "platform/profile.h"

#include "platform/ansi.h"
#include "platform/filewrite.h"
#include "platform/profile_text.h"
#include "platform/write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <vector>
#ifdef _WIN32
#include "platform/win32/native_system.h"
#else
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

std::string g_dir;

// What identifies one version of a file on the disk.
struct Signature {
    bool exists = false;
    unsigned long long dev = 0;
    unsigned long long ino = 0;
    long long size = 0;
    long long mtimeSec = 0;
    long mtimeNsec = 0;
    unsigned mode = 0;

    bool operator==(const Signature&) const = default;
};

// A profile file as its text, held between calls.
struct ProfileFile {
    bool loaded = false;
    bool dirty = false; // writes wait for the flush
    Signature sig;
    ProfileText text;
    bool mark = false; // the file begins with a UTF-8 byte-order mark
    // Why the text is not the file's (it is then empty), or None; and the
    // file and the error that go with it.
    ProfileRefusal unread = ProfileRefusal::None;
    std::string unreadPath;
    int unreadError = 0;
    bool lostWrite = false; // a write found no memory: the text is not what was written
    ProfileProblem problem; // of the last flush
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
    s.dev = st.volume;
    s.ino = st.id;
    s.size = static_cast<long long>(st.size);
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

void Unread(ProfileFile& f, ProfileRefusal why, const std::string& path, int error) {
    f.unread = why;
    f.unreadPath = path;
    f.unreadError = error;
}

#ifndef _WIN32
// Reads the whole file at fd, at most kProfileMaxBytes bytes.
ProfileRefusal ReadBytes(int fd, std::size_t expected, std::vector<char>& bytes, int& error) {
    bytes.resize(std::min(expected, kProfileMaxBytes) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > kProfileMaxBytes)
                return ProfileRefusal::TooLarge; // it grew while it was read
            bytes.resize(std::min(kProfileMaxBytes + 1, 2 * got + 16384));
        }
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return ProfileRefusal::Unreadable;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > kProfileMaxBytes)
        return ProfileRefusal::TooLarge;
    bytes.resize(got);
    return ProfileRefusal::None;
}
#endif

// Takes the bytes read as the file's text; TooLarge when it has too many
// lines.
ProfileRefusal TakeText(ProfileFile& f, std::vector<char>&& bytes) {
    f.mark = bytes.size() >= kMarkSize && std::memcmp(bytes.data(), kMark, kMarkSize) == 0;
    if (!f.text.Assign(std::move(bytes), f.mark ? kMarkSize : 0, kProfileMaxLines))
        return ProfileRefusal::TooLarge;
    return ProfileRefusal::None;
}

// Reads the file at path into f.text, whole. Anything that is not a regular
// file (missing, a directory, a device, a pipe, a link of another user)
// reads as empty without being opened; so does a file that cannot be read
// whole, which f.unread then notes.
void ReadFile(const std::string& path, ProfileFile& f) {
    f.text.Clear();
    f.mark = false;
    Unread(f, ProfileRefusal::None, {}, 0);
    f.lostWrite = false;
    FilePlace place = FindFilePlace(path);
    switch (place.kind) {
    case FilePlace::Regular:
        break;
    case FilePlace::Unreachable:
        // A file that may be there but cannot be reached is not known to
        // be missing.
        if (place.error == EACCES || place.error == EIO)
            Unread(f, ProfileRefusal::Unreadable, place.target, place.error);
        return;
    case FilePlace::ForeignLink:
        Unread(f, ProfileRefusal::ForeignLink, place.target, 0);
        return;
    case FilePlace::Missing:
    case FilePlace::NotAFile:
        return;
    }
#ifdef _WIN32
    // (Windows has no pipes or devices under a file's name in a folder.)
    std::string read;
    bool tooLarge = false;
    ProfileRefusal why = ProfileRefusal::None;
    if (!w32::ReadWholeFile(place.target, kProfileMaxBytes, read, tooLarge))
        why = ProfileRefusal::Unreadable;
    else if (tooLarge)
        why = ProfileRefusal::TooLarge;
    else
        why = TakeText(f, std::vector<char>(read.begin(), read.end()));
    int error = why == ProfileRefusal::Unreadable ? EACCES : 0;
#else
    // O_NONBLOCK: a pipe put in the file's place since it was looked at must
    // not hang the open; O_NOFOLLOW: nor is a link put there followed.
    int fd =
        ::open(place.target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT)
            Unread(f, ProfileRefusal::Unreadable, place.target, errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    std::vector<char> bytes;
    int error = 0;
    ProfileRefusal why = static_cast<std::size_t>(st.st_size) > kProfileMaxBytes
                             ? ProfileRefusal::TooLarge
                             : ReadBytes(fd, static_cast<std::size_t>(st.st_size), bytes, error);
    ::close(fd);
    if (why == ProfileRefusal::None)
        why = TakeText(f, std::move(bytes));
#endif
    if (why != ProfileRefusal::None) {
        // Nothing of a file that could not be read whole is taken.
        f.text.Clear();
        f.mark = false;
        Unread(f, why, place.target, error);
    }
}

// The cached text of the file at path, read again when the file changed on
// the disk and no writes are pending.
ProfileFile& Load(const std::string& path) {
    ProfileFile& f = Cache()[path];
    if (f.dirty)
        return f;
    Signature now = SignatureOf(path);
    if (!f.loaded || !(now == f.sig)) {
        f.loaded = false;
        try {
            ReadFile(path, f);
        } catch (const std::bad_alloc&) {
            f.text.Clear();
            f.mark = false;
            Unread(f, ProfileRefusal::Unreadable, path, ENOMEM);
        }
        f.sig = now;
        f.loaded = true;
    }
    return f;
}

// The value of a key, as the file holds it with its blanks dropped, or
// false.
bool Lookup(const char* section, const char* key, const char* fileName, std::string& value) {
    try {
        ProfileFile& f = Load(ProfilePath(fileName));
        std::string_view v;
        if (!f.text.Find(section, key, v))
            return false;
        // A value ends at a stray zero byte of a damaged file.
        v = v.substr(0, v.find('\0'));
        value.assign(TrimBlanks(v));
        return true;
    } catch (const std::bad_alloc&) {
        return false; // no memory even to look: as if the key were missing
    }
}

// The text handed to a write, as one line: the caller's bytes up to the
// first line break.
std::string_view OneLine(const char* text) {
    std::string_view s = text;
    return s.substr(0, s.find_first_of("\r\n"));
}

ProfileRefusal RefusalOf(SaveRefusal r) {
    switch (r) {
    case SaveRefusal::None:
        return ProfileRefusal::None;
    case SaveRefusal::NotAFile:
        return ProfileRefusal::NotAFile;
    case SaveRefusal::ForeignLink:
        return ProfileRefusal::ForeignLink;
    case SaveRefusal::ReadOnly:
    case SaveRefusal::NotPermitted:
        return ProfileRefusal::ReadOnly;
    case SaveRefusal::Failed:
        break;
    }
    return ProfileRefusal::Failed;
}

constexpr const char* kTooLarge = "more than 128 MiB and 64 KiB, or 1,049,600 lines, that are read";

// Why a file that was not read is not replaced.
std::string UnreadReason(const ProfileFile& f) {
    switch (f.unread) {
    case ProfileRefusal::Unreadable:
        return std::string("it cannot be read (") + std::strerror(f.unreadError) + ")";
    case ProfileRefusal::TooLarge:
        return std::string("it holds ") + kTooLarge;
    case ProfileRefusal::ForeignLink:
        return SaveReason({SaveRefusal::ForeignLink, 0, f.unreadPath});
    default:
        return "it was not read";
    }
}

// Writes the text, each line with its line end, after the byte-order mark
// the file began with.
bool WriteText(int fd, const ProfileFile& f) {
    std::string buffer;
    constexpr std::size_t kBlock = 1 << 16;
    buffer.reserve(kBlock + 1024);
    if (f.mark)
        buffer = kMark;
    bool ok = true;
    f.text.ForEachLine([&](const char* data, std::size_t size) {
        if (!ok)
            return;
        if (buffer.size() + size + 1 > kBlock && !buffer.empty()) {
            ok = WriteAllBytes(fd, buffer.data(), buffer.size());
            buffer.clear();
        }
        if (size + 1 > kBlock) {
            ok = ok && WriteAllBytes(fd, data, size) && WriteAllBytes(fd, "\n", 1);
            return;
        }
        buffer.append(data, size);
        buffer += '\n';
    });
    return ok && WriteAllBytes(fd, buffer.data(), buffer.size());
}

// The flush of f to path: what stops it, or the whole-file save.
ProfileProblem Flush(const std::string& path, ProfileFile& f) {
    if (path.empty())
        return {ProfileRefusal::Failed, "vexilo.ini",
#ifdef _WIN32
                "there is no folder to keep it in (the user's application data is not known)"};
#else
                "there is no home directory to keep it in (HOME is not set, and the user has "
                "none)"};
#endif
    // A file that could not be read is not replaced by what was written
    // without it.
    if (f.unread != ProfileRefusal::None)
        return {f.unread, f.unreadPath, UnreadReason(f)};
    if (f.text.ByteCount() + (f.mark ? kMarkSize : 0) > kProfileMaxBytes ||
        f.text.LineCount() > kProfileMaxLines)
        return {ProfileRefusal::TooLarge, path, std::string("it would hold ") + kTooLarge};
    SaveOptions options;
    options.newMode = 0600;
    options.makeDirectories = true; // the configuration directory, on a first save
    SaveResult r = SaveWholeFile(
        path, [&](int fd) { return WriteText(fd, f); }, options);
    if (r)
        return {};
    return {RefusalOf(r.refusal), r.path, SaveReason(r)};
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
    return appData.empty() ? std::string() : appData + "/Vexilo";
#else
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/vexilo";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/vexilo";
    // No HOME (a service, a cleared environment): the user's home, not the
    // current directory.
    if (const struct passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir)
        return std::string(pw->pw_dir) + "/.config/vexilo";
    return {};
#endif
}

std::string ProfilePath(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (!name.empty() && name[0] == '/')
        return name;
#ifdef _WIN32
    // A path on a drive ("C:/...") or a share ("\\server\...").
    if ((name.size() > 1 && name[1] == ':') || (!name.empty() && name[0] == '\\'))
        return name;
#endif
    std::string dir = ProfileDirectory();
    return dir.empty() ? std::string() : dir + "/" + name;
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* fileName) {
    if (!buffer || size < 1)
        return 0;
    buffer[0] = '\0';
    if (!section || !key || !fileName)
        return 0;
    std::string value;
    try {
        if (Lookup(section, key, fileName, value))
            value = AnsiFromUtf8OrAnsi(value); // written so, or in UTF-8 by an earlier version
        else
            value.assign(TrimBlanks(def ? def : ""));
    } catch (const std::bad_alloc&) {
        value.clear();
    }
    std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(std::strlen(buffer));
}

UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* fileName) {
    if (!section || !key || !fileName)
        return static_cast<UINT>(def);
    std::string value;
    try {
        if (!Lookup(section, key, fileName, value) || value.empty())
            return static_cast<UINT>(def);
    } catch (const std::bad_alloc&) {
        return static_cast<UINT>(def);
    }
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
    if (!section && (key || value))
        return FALSE;
    try {
        std::string path = ProfilePath(fileName);
        if (!section) {
            // The flush.
            auto it = Cache().find(path);
            if (it == Cache().end())
                return TRUE;
            ProfileFile& f = it->second;
            f.problem = {};
            if (!f.dirty)
                return TRUE;
            if (f.lostWrite) {
                // The text may hold only part of the writes: nothing is
                // flushed, and the next writes start from the file again.
                f.problem = {ProfileRefusal::Failed, path, std::strerror(ENOMEM)};
                f.text.Clear();
                f.dirty = f.loaded = f.lostWrite = false;
                return FALSE;
            }
            f.problem = Flush(path, f);
            if (f.problem.refusal != ProfileRefusal::None)
                return FALSE;
            f.dirty = false;
            f.sig = SignatureOf(path);
            return TRUE;
        }
        ProfileFile& f = Load(path);
        try {
            bool changed = !key     ? f.text.DeleteSection(OneLine(section))
                           : !value ? f.text.DeleteKey(OneLine(section), OneLine(key))
                                    : f.text.Write(OneLine(section), OneLine(key), OneLine(value));
            f.dirty = f.dirty || changed;
        } catch (const std::bad_alloc&) {
            f.dirty = true;
            f.lostWrite = true;
            return FALSE;
        }
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

ProfileRefusal ProfileFlushRefusal(const char* fileName) {
    return ProfileFlushProblem(fileName).refusal;
}

ProfileProblem ProfileFlushProblem(const char* fileName) {
    if (!fileName)
        return {};
    auto it = Cache().find(ProfilePath(fileName));
    return it == Cache().end() ? ProfileProblem{} : it->second.problem;
}
