// Files written whole and put in place together, on Windows: each is
// written beside its place, flushed to the disk, and moved into it
// (MoveFileEx with replace and write-through) once every one is written.
#include "tools/setup/whole_file.h"

#include "platform/win32/native_system.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

bool Failed(const fs::path& path, const std::string& why, std::string& error) {
    error = path.string() + ": " + why;
    return false;
}

// A name beside target that is not there yet.
fs::path TemporaryBeside(const fs::path& target) {
    for (unsigned n = 0;; ++n) {
        fs::path p = target.parent_path() /
                     ("." + target.filename().string() + "." + std::to_string(n) + ".new");
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec)))
            return p;
    }
}

} // namespace

WholeFiles::~WholeFiles() {
    Undo();
}

bool WholeFiles::MakeDirectories(const fs::path& dir, fs::perms, std::string& error) {
    fs::path walked;
    for (const fs::path& part : dir) {
        walked /= part;
        if (!walked.has_relative_path())
            continue; // the drive's or share's root
        std::error_code ec;
        if (fs::create_directory(walked, ec)) {
            made_.push_back(walked);
            continue;
        }
        if (fs::is_directory(walked, ec))
            continue;
        return Failed(walked, ec ? ec.message() : "not a directory", error);
    }
    return true;
}

template <typename Fill>
bool WholeFiles::Add(const fs::path& target, fs::perms, std::string& error, Fill fill) {
    fs::path temp = TemporaryBeside(target);
    std::string why;
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = out && fill(out, why);
        out.close();
        ok = ok && !out.fail();
    }
    ok = ok && w32::FlushFileToDisk(w32::Utf8Of(temp));
    if (!ok) {
        std::error_code ec;
        fs::remove(temp, ec);
        return Failed(target, why.empty() ? "cannot be written" : why, error);
    }
    files_.push_back(Pending{temp, target, {}, false});
    return true;
}

bool WholeFiles::AddCopy(const fs::path& source, const fs::path& target, fs::perms perms,
                         std::string& error) {
    return Add(target, perms, error, [&](std::ofstream& out, std::string& why) {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            why = source.string() + " cannot be read";
            return false;
        }
        out << in.rdbuf();
        return !in.bad() && static_cast<bool>(out);
    });
}

bool WholeFiles::AddText(const std::string& text, const fs::path& target, fs::perms perms,
                         std::string& error) {
    return Add(target, perms, error, [&](std::ofstream& out, std::string&) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    });
}

bool WholeFiles::PutInPlace(std::string& error) {
    auto fail = [&](const fs::path& path, const std::string& why) {
        Failed(path, why, error);
        Undo();
        return false;
    };
    for (Pending& f : files_) {
        // What is there is moved aside until every file is in place.
        std::error_code ec;
        fs::file_status st = fs::symlink_status(f.target, ec);
        if (fs::exists(st)) {
            if (fs::is_directory(st))
                return fail(f.target, "is a directory");
            fs::path saved = f.temp.native() + L".old";
            if (!w32::MoveReplacing(w32::Utf8Of(f.target), w32::Utf8Of(saved)))
                return fail(f.target, "cannot be replaced");
            f.saved = saved;
        }
        if (!w32::MoveReplacing(w32::Utf8Of(f.temp), w32::Utf8Of(f.target)))
            return fail(f.target, "cannot be written");
        f.placed = true;
    }
    for (const Pending& f : files_)
        if (!f.saved.empty()) {
            std::error_code ec;
            fs::remove(f.saved, ec);
        }
    done_ = true;
    return true;
}

void WholeFiles::Undo() {
    if (done_)
        return;
    for (auto f = files_.rbegin(); f != files_.rend(); ++f) {
        std::error_code ec;
        if (!f->placed)
            fs::remove(f->temp, ec);
        if (f->saved.empty()) {
            if (f->placed)
                fs::remove(f->target, ec);
        } else {
            w32::MoveReplacing(w32::Utf8Of(f->saved), w32::Utf8Of(f->target));
        }
    }
    files_.clear();
    for (auto d = made_.rbegin(); d != made_.rend(); ++d) {
        std::error_code ec;
        fs::remove(*d, ec); // only when empty
    }
    made_.clear();
}

} // namespace vexsetup
