#include "tools/setup/whole_file.h"

#include "platform/write_all.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

std::string Reason(const fs::path& path, int err) {
    return path.string() + ": " + std::strerror(err);
}

// Copies the bytes of source into fd; stops (EINTR) when interrupted says so.
bool CopyInto(int fd, const fs::path& source, int& err, const std::function<bool()>& interrupted) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        err = errno;
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (interrupted && interrupted()) {
            err = EINTR;
            ok = false;
            break;
        }
        if (!WriteAllBytes(fd, buffer.data(), static_cast<std::size_t>(n))) {
            err = errno ? errno : EIO;
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok;
}

bool Failed(const fs::path& path, int err, std::string& error) {
    // strerror of 0 would describe success, so an unset error is told as EIO.
    error = Reason(path, err ? err : EIO);
    return false;
}

} // namespace

WholeFiles::WholeFiles(InstallJournal* journal, std::function<bool()> interrupted)
    : journal_(journal && journal->IsOpen() ? journal : nullptr),
      interrupted_(std::move(interrupted)), token_(NewRunToken()) {}

WholeFiles::~WholeFiles() {
    Undo();
}

bool WholeFiles::GoOn(std::string& error) {
    if (!interrupted_ || !interrupted_())
        return true;
    error = "interrupted";
    return false;
}

bool WholeFiles::MakeDirectories(const fs::path& dir, fs::perms perms, std::string& error) {
    fs::path walked;
    for (const fs::path& part : dir) {
        walked /= part;
        struct stat st {};
        if (::stat(walked.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (!GoOn(error) || (journal_ && !journal_->Directory(walked, error)))
            return false;
        if (::mkdir(walked.c_str(), static_cast<mode_t>(perms)) == 0) {
            made_.push_back(walked);
            continue;
        }
        int err = errno;
        if (err == EEXIST && ::stat(walked.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // Made by someone else meanwhile: not ours to remove.
            if (journal_ && !journal_->Kept(walked, error))
                return false;
            continue;
        }
        return Failed(walked, err == EEXIST ? ENOTDIR : err, error);
    }
    return true;
}

// Writes a temporary file beside target with fill; it waits there for
// PutInPlace. Its hidden name is in the journal before the file is made.
template <typename Fill>
bool WholeFiles::Add(const fs::path& target, fs::perms perms, std::string& error, Fill fill) {
    fs::path temp = TempNameFor(target, token_);
    if (!GoOn(error) || (journal_ && !journal_->File(target, temp, error)))
        return false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failed(target, errno, error);
    int err = 0;
    bool ok = fill(fd, err);
    if (ok && ::fchmod(fd, static_cast<mode_t>(perms)) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (err == EINTR && interrupted_ && interrupted_()) {
            error = "interrupted";
            return false;
        }
        return Failed(target, err, error);
    }
    files_.push_back(Pending{temp, target, {}, false});
    return true;
}

bool WholeFiles::AddCopy(const fs::path& source, const fs::path& target, fs::perms perms,
                         std::string& error) {
    return Add(target, perms, error,
               [&](int fd, int& err) { return CopyInto(fd, source, err, interrupted_); });
}

bool WholeFiles::AddText(const std::string& text, const fs::path& target, fs::perms perms,
                         std::string& error) {
    return Add(target, perms, error, [&](int fd, int& err) {
        if (WriteAllBytes(fd, text.data(), text.size()))
            return true;
        err = errno ? errno : EIO;
        return false;
    });
}

bool WholeFiles::PutInPlace(std::string& error) {
    auto fail = [&](const fs::path& path, int err) {
        Failed(path, err, error);
        Undo();
        return false;
    };
    auto stop = [&] {
        Undo();
        return false;
    };
    if (!GoOn(error) || (journal_ && !journal_->Placing(error)))
        return stop();
    for (Pending& f : files_) {
        if (!GoOn(error))
            return stop();
        // What is there is kept under a second name until every file is in
        // place: a hard link, so that the place is never empty, or, where
        // the file system has none, the file itself moved aside.
        struct stat st {};
        if (::lstat(f.target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return fail(f.target, EISDIR);
            fs::path saved = SavedNameFor(f.temp);
            if (::link(f.target.c_str(), saved.c_str()) != 0) {
                int err = errno;
                if ((err != EPERM && err != EOPNOTSUPP) ||
                    ::rename(f.target.c_str(), saved.c_str()) != 0)
                    return fail(f.target, errno);
            }
            f.saved = saved;
        } else if (errno != ENOENT) {
            return fail(f.target, errno);
        }
        if (::rename(f.temp.c_str(), f.target.c_str()) != 0)
            return fail(f.target, errno);
        f.placed = true;
    }
    // Past this record the next run finishes what is left, never undoes it.
    if (journal_ && !journal_->Placed(error))
        return stop();
    for (const Pending& f : files_)
        if (!f.saved.empty())
            ::unlink(f.saved.c_str());
    done_ = true;
    if (journal_)
        journal_->Remove();
    return true;
}

void WholeFiles::Undo() {
    if (done_)
        return;
    // The latest first: each file's place as it was.
    for (auto f = files_.rbegin(); f != files_.rend(); ++f) {
        if (!f->placed)
            ::unlink(f->temp.c_str());
        struct stat st {};
        if (f->saved.empty()) {
            if (f->placed)
                ::unlink(f->target.c_str());
        } else if (f->placed || ::lstat(f->target.c_str(), &st) != 0) {
            // Replaced, or moved aside: the earlier file goes back.
            ::rename(f->saved.c_str(), f->target.c_str());
        } else {
            ::unlink(f->saved.c_str());
        }
    }
    files_.clear();
    // Children before their parents; a directory that something else went
    // into meanwhile stays.
    for (auto d = made_.rbegin(); d != made_.rend(); ++d)
        ::rmdir(d->c_str());
    made_.clear();
    if (journal_)
        journal_->Remove();
}

} // namespace vexsetup
