#include "tools/setup/install_journal.h"

#include "platform/write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include "platform/win32/native_system.h"

#include <io.h>
#include <random>
#else
#include <sys/file.h>
#include <sys/random.h>
#endif

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

// The file operations of the journal and its recovery. On Windows a path's
// text is UTF-8, a rename replaces what is at its end (MoveFileEx), and a
// journal is held by its share mode instead of a lock (the system's own
// calls in platform/win32/native_system.cpp).
#ifdef _WIN32
std::string Text(const fs::path& p) {
    return w32::Utf8Of(p);
}
fs::path PathFrom(const std::string& text) {
    return w32::PathOf(text);
}
void Unlink(const fs::path& p) {
    ::_wunlink(p.c_str());
}
void Rename(const fs::path& from, const fs::path& to) {
    w32::MoveReplacing(Text(from), Text(to));
}
int Rmdir(const fs::path& p) {
    return ::_wrmdir(p.c_str());
}
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
int MakeDirectory(const fs::path& p) {
    return ::_wmkdir(p.c_str());
}
ssize_t ReadAt(int fd, char* buffer, std::size_t size, std::size_t offset) {
    if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0)
        return -1;
    return ::_read(fd, buffer, static_cast<unsigned>(size));
}
bool SyncData(int fd) {
    return w32::FlushDescriptor(fd);
}
#else
std::string Text(const fs::path& p) {
    return p.string();
}
fs::path PathFrom(const std::string& text) {
    return text;
}
void Unlink(const fs::path& p) {
    ::unlink(p.c_str());
}
void Rename(const fs::path& from, const fs::path& to) {
    ::rename(from.c_str(), to.c_str());
}
int Rmdir(const fs::path& p) {
    return ::rmdir(p.c_str());
}
bool IsDirectory(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
int MakeDirectory(const fs::path& p) {
    return ::mkdir(p.c_str(), 0700);
}
ssize_t ReadAt(int fd, char* buffer, std::size_t size, std::size_t offset) {
    return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}
bool SyncData(int fd) {
    return ::fdatasync(fd) == 0;
}
#endif

constexpr const char* kHeader = "vexilo-setup journal 1";
constexpr const char* kSuffix = ".journal";

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(Unescape(line.substr(start, tab - start)));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Makes dir and its missing parents for the user alone.
bool MakePrivateDirectories(const fs::path& dir, int& err) {
    fs::path walked;
    for (const fs::path& part : dir) {
        walked /= part;
        if (!walked.has_relative_path())
            continue; // a drive's root (C:\\)
        if (MakeDirectory(walked) == 0)
            continue;
        if (errno == EEXIST && IsDirectory(walked))
            continue;
        err = errno == EEXIST ? ENOTDIR : errno;
        return false;
    }
    return true;
}

// The records of a journal, read from its descriptor.
struct Records {
    fs::path destination;
    std::vector<fs::path> dirs;                       // made, in order (those kept taken out)
    std::vector<std::pair<fs::path, fs::path>> files; // target, temp
    bool placing = false, placed = false;
};

std::optional<Records> ReadRecords(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ReadAt(fd, buffer, sizeof buffer, text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    Records r;
    std::size_t start = 0;
    bool first = true;
    // Only whole lines: a record cut off by the kill was never acted on.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (first) {
            if (line != kHeader)
                return std::nullopt;
            first = false;
            continue;
        }
        std::vector<std::string> f = Fields(line);
        if (f[0] == "into" && f.size() == 2) {
            r.destination = PathFrom(f[1]);
        } else if (f[0] == "dir" && f.size() == 2) {
            r.dirs.push_back(PathFrom(f[1]));
        } else if (f[0] == "kept" && f.size() == 2) {
            r.dirs.erase(std::remove(r.dirs.begin(), r.dirs.end(), PathFrom(f[1])), r.dirs.end());
        } else if (f[0] == "file" && f.size() == 3) {
            r.files.emplace_back(PathFrom(f[1]), PathFrom(f[2]));
        } else if (f[0] == "placing") {
            r.placing = true;
        } else if (f[0] == "placed") {
            r.placed = true;
        }
    }
    return r;
}

// Undoes what the records say was begun, the latest first: each file's
// place as it was, the hidden files gone, the directories made removed when
// nothing else went into them.
void RollBack(const Records& r) {
    for (auto f = r.files.rbegin(); f != r.files.rend(); ++f) {
        const fs::path& target = f->first;
        const fs::path& temp = f->second;
        fs::path saved = SavedNameFor(temp);
        if (Exists(temp)) {
            // Not put in place: what is at the target is the earlier file
            // (the saved name a second link to it), or it was moved aside.
            Unlink(temp);
            if (Exists(saved)) {
                if (Exists(target))
                    Unlink(saved);
                else
                    Rename(saved, target);
            }
        } else if (r.placing) {
            // Renamed into its place: the earlier file goes back, or the
            // place is emptied where there was none.
            if (Exists(saved))
                Rename(saved, target);
            else
                Unlink(target);
        }
    }
    for (auto d = r.dirs.rbegin(); d != r.dirs.rend(); ++d)
        Rmdir(*d);
}

// Every file is in place: only the names that kept the replaced files stay.
void Finish(const Records& r) {
    for (const auto& [target, temp] : r.files) {
        Unlink(SavedNameFor(temp));
        Unlink(temp);
    }
}

void RemoveEmptyJournalDirectory(const fs::path& dir) {
    // The journal directory, and the installer's directory above it, when
    // nothing else is in them.
    if (Rmdir(dir) == 0)
        Rmdir(dir.parent_path());
}

} // namespace

fs::path TempNameFor(const fs::path& target, const std::string& token) {
    return target.parent_path() / ("." + target.filename().string() + "." + token);
}

fs::path SavedNameFor(const fs::path& temp) {
    fs::path saved = temp;
    saved += ".old";
    return saved;
}

std::string NewRunToken() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[12] = {};
    std::size_t got = 0;
#ifdef _WIN32
    std::random_device random; // the system's generator (rand_s)
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    got = sizeof bytes;
#else
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
#endif
    if (got < sizeof bytes) {
        // No random source: the process and the time, which no other run
        // of the same moment shares.
        unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 1000003ULL ^
                                  static_cast<unsigned long long>(::time(nullptr));
        for (unsigned char& b : bytes) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string token;
    for (unsigned char b : bytes)
        token += kChars[b % (sizeof kChars - 1)];
    return token;
}

InstallJournal::~InstallJournal() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool InstallJournal::Open(const fs::path& dir, const fs::path& destination, std::string& error) {
    int err = 0;
    if (!MakePrivateDirectories(dir, err)) {
        error = Text(dir) + ": " + std::strerror(err);
        return false;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path path = dir / (NewRunToken() + kSuffix);
#ifdef _WIN32
        // Held by its share mode for the whole run.
        int openError = 0;
        int fd = w32::OpenJournalFile(Text(path), true, openError);
        if (fd < 0 && openError == EEXIST)
            continue;
        if (fd < 0) {
            error = Text(path) + ": " + std::strerror(openError);
            return false;
        }
#else
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            error = path.string() + ": " + std::strerror(errno);
            return false;
        }
        // Held for the whole run: a run that finds it unlocked knows that
        // this one is gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = path.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
#endif
        fd_ = fd;
        path_ = path;
        if (!Append(kHeader, error) || !Append("into\t" + Escape(Text(destination)), error)) {
            Remove();
            return false;
        }
        return true;
    }
    error = Text(dir) + ": no journal name is free";
    return false;
}

bool InstallJournal::Append(const std::string& line, std::string& error) {
    if (fd_ < 0)
        return true;
    std::string text = line + "\n";
    if (::lseek(fd_, 0, SEEK_END) < 0 || !WriteAllBytes(fd_, text.data(), text.size()) ||
        !SyncData(fd_)) {
        error = Text(path_) + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

bool InstallJournal::Directory(const fs::path& dir, std::string& error) {
    return Append("dir\t" + Escape(Text(dir)), error);
}

bool InstallJournal::Kept(const fs::path& dir, std::string& error) {
    return Append("kept\t" + Escape(Text(dir)), error);
}

bool InstallJournal::File(const fs::path& target, const fs::path& temp, std::string& error) {
    return Append("file\t" + Escape(Text(target)) + "\t" + Escape(Text(temp)), error);
}

bool InstallJournal::Placing(std::string& error) {
    return Append("placing", error);
}

bool InstallJournal::Placed(std::string& error) {
    return Append("placed", error);
}

void InstallJournal::Remove() {
    if (fd_ < 0)
        return;
    // Unlinked before the lock goes, so that a recovery that opened it
    // meanwhile finds it gone.
    Unlink(path_);
    ::close(fd_);
    fd_ = -1;
    RemoveEmptyJournalDirectory(path_.parent_path());
}

std::vector<RecoveredInstall> RecoverInstallJournals(const fs::path& dir) {
    std::vector<RecoveredInstall> recovered;
    std::error_code ec;
    std::vector<fs::path> journals;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == kSuffix)
            journals.push_back(it->path());
    std::sort(journals.begin(), journals.end());
    for (const fs::path& path : journals) {
#ifdef _WIN32
        // Held: its run goes on. Removed meanwhile: it cannot be opened.
        int err = 0;
        int fd = w32::OpenJournalFile(Text(path), false, err);
        if (fd < 0)
            continue;
#else
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat st {};
        // Locked: its run goes on. Unlinked meanwhile: its run just ended.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0 ||
            !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
#endif
        std::optional<Records> records = ReadRecords(fd);
        if (records) {
            if (records->placed)
                Finish(*records);
            else
                RollBack(*records);
            recovered.push_back(RecoveredInstall{records->destination, records->placed});
        }
        // A file that is no journal of ours (its first line not ours) is
        // left alone.
        if (records)
            Unlink(path);
        ::close(fd);
    }
    if (!recovered.empty())
        RemoveEmptyJournalDirectory(dir);
    return recovered;
}

} // namespace vexsetup
