#include "tools/setup/install_journal.h"

#include "platform/write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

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
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Makes dir and its missing parents for the user alone.
bool MakePrivateDirectories(const fs::path& dir, int& err) {
    fs::path walked;
    for (const fs::path& part : dir) {
        walked /= part;
        if (::mkdir(walked.c_str(), 0700) == 0)
            continue;
        struct stat st {};
        if (errno == EEXIST && ::stat(walked.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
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
        ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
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
            r.destination = f[1];
        } else if (f[0] == "dir" && f.size() == 2) {
            r.dirs.emplace_back(f[1]);
        } else if (f[0] == "kept" && f.size() == 2) {
            r.dirs.erase(std::remove(r.dirs.begin(), r.dirs.end(), fs::path(f[1])), r.dirs.end());
        } else if (f[0] == "file" && f.size() == 3) {
            r.files.emplace_back(f[1], f[2]);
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
            ::unlink(temp.c_str());
            if (Exists(saved)) {
                if (Exists(target))
                    ::unlink(saved.c_str());
                else
                    ::rename(saved.c_str(), target.c_str());
            }
        } else if (r.placing) {
            // Renamed into its place: the earlier file goes back, or the
            // place is emptied where there was none.
            if (Exists(saved))
                ::rename(saved.c_str(), target.c_str());
            else
                ::unlink(target.c_str());
        }
    }
    for (auto d = r.dirs.rbegin(); d != r.dirs.rend(); ++d)
        ::rmdir(d->c_str());
}

// Every file is in place: only the names that kept the replaced files stay.
void Finish(const Records& r) {
    for (const auto& [target, temp] : r.files) {
        ::unlink(SavedNameFor(temp).c_str());
        ::unlink(temp.c_str());
    }
}

void RemoveEmptyJournalDirectory(const fs::path& dir) {
    // The journal directory, and the installer's directory above it, when
    // nothing else is in them.
    if (::rmdir(dir.c_str()) == 0)
        ::rmdir(dir.parent_path().c_str());
}

} // namespace

fs::path TempNameFor(const fs::path& target, const std::string& token) {
    return target.parent_path() / ("." + target.filename().string() + "." + token);
}

fs::path SavedNameFor(const fs::path& temp) {
    return temp.native() + ".old";
}

std::string NewRunToken() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[12] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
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
        error = dir.string() + ": " + std::strerror(err);
        return false;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path path = dir / (NewRunToken() + kSuffix);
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
        fd_ = fd;
        path_ = path;
        if (!Append(kHeader, error) || !Append("into\t" + Escape(destination.string()), error)) {
            Remove();
            return false;
        }
        return true;
    }
    error = dir.string() + ": no journal name is free";
    return false;
}

bool InstallJournal::Append(const std::string& line, std::string& error) {
    if (fd_ < 0)
        return true;
    std::string text = line + "\n";
    if (::lseek(fd_, 0, SEEK_END) < 0 || !WriteAllBytes(fd_, text.data(), text.size()) ||
        ::fdatasync(fd_) != 0) {
        error = path_.string() + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

bool InstallJournal::Directory(const fs::path& dir, std::string& error) {
    return Append("dir\t" + Escape(dir.string()), error);
}

bool InstallJournal::Kept(const fs::path& dir, std::string& error) {
    return Append("kept\t" + Escape(dir.string()), error);
}

bool InstallJournal::File(const fs::path& target, const fs::path& temp, std::string& error) {
    return Append("file\t" + Escape(target.string()) + "\t" + Escape(temp.string()), error);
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
    ::unlink(path_.c_str());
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
            ::unlink(path.c_str());
        ::close(fd);
    }
    if (!recovered.empty())
        RemoveEmptyJournalDirectory(dir);
    return recovered;
}

} // namespace vexsetup
