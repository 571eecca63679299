// Files written whole and put in place together, on Windows: each is
// written beside its place under the run's hidden name, flushed to the
// disk, and moved into it (MoveFileEx with replace and write-through) once
// every one is written; each step is in the journal before it is taken.
#include "tools/setup/whole_file.h"

#include "platform/win32/native_system.h"

#include <fstream>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

// Always returns false, so a caller can set the reason and leave in one return statement.
bool Failed(const fs::path& path, const std::string& why, std::string& error) {
    error = path.string() + ": " + why;
    return false;
}

// Add compares a fill's reason with this text, so that an interruption is reported bare, without a
// path in front.
constexpr const char* kInterrupted = "interrupted";

} // namespace

// A journal that is not open becomes null here, so the other methods only test the pointer.
WholeFiles::WholeFiles(InstallJournal* journal, std::function<bool()> interrupted)
    : journal_(journal && journal->IsOpen() ? journal : nullptr),
      interrupted_(std::move(interrupted)), token_(NewRunToken()) {}

WholeFiles::~WholeFiles() {
    Undo();
}

// The callback is asked afresh at each call, and an empty one never stops the run.
bool WholeFiles::GoOn(std::string& error) {
    if (!interrupted_ || !interrupted_())
        return true;
    error = kInterrupted;
    return false;
}

// The permissions are ignored here. Only directories this run created enter made_, so Undo leaves
// those that were there before.
bool WholeFiles::MakeDirectories(const fs::path& dir, fs::perms, std::string& error) {
    fs::path walked;
    for (const fs::path& part : dir) {
        walked /= part;
        // For C:\Apps\Vexilo the walk gives C:, C:\, C:\Apps and C:\Apps\Vexilo; the first two
        // have no relative part and are skipped.
        if (!walked.has_relative_path())
            continue; // the drive's or share's root
        std::error_code ec;
        if (fs::is_directory(walked, ec))
            continue;
        if (!GoOn(error) || (journal_ && !journal_->Directory(walked, error)))
            return false;
        if (fs::create_directory(walked, ec)) {
            made_.push_back(walked);
            continue;
        }
        if (fs::is_directory(walked, ec)) {
            // Made by someone else meanwhile: not ours to remove.
            if (journal_ && !journal_->Kept(walked, error))
                return false;
            continue;
        }
        return Failed(walked, ec ? ec.message() : "not a directory", error);
    }
    return true;
}

// fill writes the content and may give a reason in why. The file joins files_ only once it is
// complete, so a failed one has to be removed here, as Undo would not know of it.
template <typename Fill>
bool WholeFiles::Add(const fs::path& target, fs::perms, std::string& error, Fill fill) {
    fs::path temp = TempNameFor(target, token_);
    if (!GoOn(error) || (journal_ && !journal_->File(target, temp, error)))
        return false;
    std::string why;
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = out && fill(out, why);
        // Closing writes out what the stream still buffers, so its failure counts too. It also
        // comes before the flush and the later move, which work by name.
        out.close();
        ok = ok && !out.fail();
    }
    ok = ok && w32::FlushFileToDisk(w32::Utf8Of(temp));
    if (!ok) {
        std::error_code ec;
        fs::remove(temp, ec);
        if (why == kInterrupted) {
            error = kInterrupted;
            return false;
        }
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
        // In blocks, so that a request to end is heard during a long copy.
        std::vector<char> block(1 << 16);
        // The last block is usually short: 150000 bytes come as 65536, 65536 and 18928. That last
        // read sets the fail state, yet gcount still gives the bytes to write.
        while (in) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            std::streamsize n = in.gcount();
            if (n <= 0)
                break;
            if (interrupted_ && interrupted_()) {
                why = kInterrupted;
                return false;
            }
            if (!out.write(block.data(), n))
                return false;
        }
        // Reaching the end also sets the fail bit, so only bad() tells a read error from a normal
        // end.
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
    // Sets the reason first, then undoes the whole run, not only this file.
    auto fail = [&](const fs::path& path, const std::string& why) {
        Failed(path, why, error);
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
        // What is there is moved aside until every file is in place.
        std::error_code ec;
        // Looks at a link itself, not at what it points to, so a link in the file's place is what
        // gets moved aside.
        fs::file_status st = fs::symlink_status(f.target, ec);
        if (fs::exists(st)) {
            if (fs::is_directory(st))
                return fail(f.target, "is a directory");
            fs::path saved = SavedNameFor(f.temp);
            if (!w32::MoveReplacing(w32::Utf8Of(f.target), w32::Utf8Of(saved)))
                return fail(f.target, "cannot be replaced");
            // Set only after the move succeeded, since Undo takes a non-empty name as a file to
            // bring back.
            f.saved = saved;
        }
        if (!w32::MoveReplacing(w32::Utf8Of(f.temp), w32::Utf8Of(f.target)))
            return fail(f.target, "cannot be written");
        f.placed = true;
    }
    // Past this record the next run finishes what is left, never undoes it.
    if (journal_ && !journal_->Placed(error))
        return stop();
    for (const Pending& f : files_)
        if (!f.saved.empty()) {
            std::error_code ec;
            // A failure is ignored, as the new files are already in place.
            fs::remove(f.saved, ec);
        }
    // From here Undo does nothing, including the call from the destructor.
    done_ = true;
    if (journal_)
        journal_->Remove();
    return true;
}

// Say the second of three files fails in its last move: the third loses its temporary file, the
// second also gets its earlier file back, and the first is replaced by its earlier file or, if
// there was none, removed. The lists are emptied, so a second call finds no files or directories
// to undo.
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
    // Parents were added first, so going backwards empties each directory of its children before
    // its own turn.
    for (auto d = made_.rbegin(); d != made_.rend(); ++d) {
        std::error_code ec;
        fs::remove(*d, ec); // only when empty
    }
    made_.clear();
    if (journal_)
        journal_->Remove();
}

} // namespace vexsetup
