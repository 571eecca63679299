// The whole-file save on Windows: the place found through the links
// (symbolic links and junctions lead to the file they name), a new text in
// a file of the save's own beside the old one, held so that no one else
// opens it while the save runs, flushed to the disk and moved over the old
// file (MoveFileEx with replace and write-through).
//
// What differs from the POSIX save: Windows keeps no owner and mode of the
// kind a save could lose (a file moved into place takes the folder's
// inherited permissions, and the new file the old one's attributes); the
// read-only attribute stands for "no write permission for anyone"; links
// are the user's or an administrator's own (making one takes a privilege),
// so every link is followed.
#include "platform/filewrite.h"

#include "platform/win32/native_system.h"
#include "platform/write_all.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <io.h>
#include <random>
#include <system_error>

namespace {

// The folder of path ("." for a bare name) and its last component.
void SplitPath(const std::string& path, std::string& dir, std::string& base) {
    std::size_t slash = path.find_last_of("/\\");
    dir =
        slash == std::string::npos ? "." : path.substr(0, slash == 2 && path[1] == ':' ? 3 : slash);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

SaveResult Failure(const std::string& path, int error) {
    return {SaveRefusal::Failed, error ? error : EIO, path};
}

// The spare names of the saves of base: ".BASE.new-" and six letters or
// digits.
constexpr std::size_t kSpareTail = 6;
std::string SpareStem(const std::string& base) {
    return "." + base + ".new-";
}

std::string RandomTail() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device random; // the system's generator (rand_s)
    std::string tail;
    for (std::size_t i = 0; i < kSpareTail; ++i)
        tail += kLetters[random() % (sizeof kLetters - 1)];
    return tail;
}

bool IsSpareName(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + kSpareTail || name.compare(0, stem.size(), stem) != 0)
        return false;
    for (std::size_t i = stem.size(); i < name.size(); ++i) {
        char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the spares of base in dir that killed saves left: those that no
// running save holds open.
void RemoveStaleSpares(const std::string& dir, const std::string& base) {
    const std::string stem = SpareStem(base);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(w32::PathOf(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = w32::Utf8Of(it->path().filename());
        if (IsSpareName(name, stem))
            w32::RemoveIfUnheld(dir + "/" + name);
    }
}

} // namespace

std::string SaveReason(const SaveResult& r) {
    switch (r.refusal) {
    case SaveRefusal::None:
        return "it was saved";
    case SaveRefusal::NotAFile:
        if (r.error)
            break;
        return "it is not a regular file (or a link leads to something else)";
    case SaveRefusal::ForeignLink:
        return "it is a symbolic link that belongs to another user";
    case SaveRefusal::ReadOnly:
        return "it is read-only";
    case SaveRefusal::NotPermitted:
        return "you have no permission to write it";
    case SaveRefusal::Failed:
        break;
    }
    return r.error ? std::strerror(r.error) : "it could not be written";
}

FilePlace FindFilePlace(const std::string& path) {
    FilePlace place;
    place.target = path;
    w32::FileStatus st = w32::StatusOf(path);
    if (st.unreachable) {
        place.kind = FilePlace::Unreachable;
        place.error = EACCES;
        return place;
    }
    if (!st.exists) {
        place.kind = FilePlace::Missing;
        place.error = ENOENT;
        return place;
    }
    if (st.reparsePoint) {
        place.target = w32::FinalPath(path);
        if (place.target.empty()) {
            place.kind = FilePlace::NotAFile; // a link that leads nowhere
            return place;
        }
        st = w32::StatusOf(place.target);
    }
    if (!st.exists || st.directory || st.reparsePoint) {
        place.kind = FilePlace::NotAFile;
        return place;
    }
    place.kind = FilePlace::Regular;
    place.st.st_mode = _S_IFREG | (st.readOnly ? 0444 : 0666);
    place.st.st_size = static_cast<decltype(place.st.st_size)>(st.size);
    return place;
}

SaveResult SaveWholeFile(const std::string& path, const TextWriter& write,
                         const SaveOptions& options) {
    if (path.empty())
        return Failure(path, ENOENT);
    FilePlace place = FindFilePlace(path);
    const std::string& target = place.target;
    switch (place.kind) {
    case FilePlace::Missing:
    case FilePlace::Regular:
        break;
    case FilePlace::NotAFile:
    case FilePlace::Unreachable:
        return {SaveRefusal::NotAFile, place.error, target};
    case FilePlace::ForeignLink:
        return {SaveRefusal::ForeignLink, 0, target};
    }
    const bool exists = place.kind == FilePlace::Regular;
    if (exists && (place.st.st_mode & 0222) == 0)
        return {SaveRefusal::ReadOnly, 0, target};
    std::string dir, base;
    SplitPath(target, dir, base);
    if (base.empty())
        return {SaveRefusal::NotAFile, EISDIR, target};
    if (options.makeDirectories && target == path && !w32::MakeDirectories(dir))
        return Failure(target, w32::LastErrorNumber());
    RemoveStaleSpares(dir, base);

    const std::string stem = dir + "/" + SpareStem(base);
    std::string spare;
    int fd = -1, error = 0;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        spare = stem + RandomTail();
        fd = w32::CreateHeldFile(spare, exists ? target : std::string(), error);
        if (fd < 0 && error != EEXIST)
            break;
    }
    if (fd < 0)
        return Failure(target, error);
    errno = 0;
    bool ok = write(fd) && w32::FlushDescriptor(fd);
    error = ok ? 0 : errno;
    // Moved while still held, so that no other save takes it for a killed
    // one's in between.
    if (ok && !w32::MoveReplacing(spare, target)) {
        error = w32::LastErrorNumber();
        ok = false;
    }
    if (!ok)
        ::_wunlink(w32::Wide(spare).c_str()); // gone once it is closed
    _close(fd);
    if (!ok)
        return Failure(target, error);
    return {SaveRefusal::None, 0, target};
}

SaveResult SaveWholeFile(const char* path, const void* data, std::size_t size) {
    SaveOptions options;
    options.newMode = 0666;
    return SaveWholeFile(
        path ? std::string(path) : std::string(),
        [&](int fd) { return WriteAllBytes(fd, data, size); }, options);
}
