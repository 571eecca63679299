// The journal of an installation: what a run of the installer is about to
// make, written down before it makes it, so that the next run can finish or
// undo what a run that was killed (SIGKILL, a power cut) left.
//
// A journal is a file of its own, `RUN.journal`, in the installer's journal
// directory ($XDG_STATE_HOME/vexilo/setup, by default
// ~/.local/state/vexilo/setup), held locked (flock) for as long as its run
// lives. Each record is one line, synced before the step it announces:
//
//   into DEST          the destination the run installs into
//   dir PATH           a directory about to be made (it was not there)
//   kept PATH          ... that was there after all (made by someone else)
//   file TARGET TEMP   a file about to be written whole at TEMP, a hidden
//                      name beside TARGET; while TARGET is replaced, what was
//                      there is kept as TEMP.old
//   placing            every file is written; the renames into place begin
//   placed             every file is in place; what they replaced may go
//
// Fields are separated by a tab; a backslash, tab or line break in a path
// is written \\, \t or \n. A line that was cut off is not a record.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vexsetup {

class InstallJournal {
  public:
    InstallJournal() = default;
    ~InstallJournal();
    InstallJournal(const InstallJournal&) = delete;
    InstallJournal& operator=(const InstallJournal&) = delete;

    // Makes a new journal in dir (made when missing, for the user alone)
    // for an installation into destination. False with a reason when it
    // cannot be made.
    bool Open(const std::filesystem::path& dir, const std::filesystem::path& destination,
              std::string& error);
    bool IsOpen() const { return fd_ >= 0; }

    // Appends a record and syncs it. False with a reason when that fails.
    bool Directory(const std::filesystem::path& dir, std::string& error);
    bool Kept(const std::filesystem::path& dir, std::string& error);
    bool File(const std::filesystem::path& target, const std::filesystem::path& temp,
              std::string& error);
    bool Placing(std::string& error);
    bool Placed(std::string& error);

    // The run is over (its files in place, or everything undone): the
    // journal goes, and the journal directory too when nothing else is in it.
    void Remove();

  private:
    bool Append(const std::string& line, std::string& error);

    int fd_ = -1;
    std::filesystem::path path_;
};

// The hidden name beside target that a file is written under, with the run's
// token (random letters and digits).
std::filesystem::path TempNameFor(const std::filesystem::path& target, const std::string& token);
// The name that keeps what was at a target while it is replaced.
std::filesystem::path SavedNameFor(const std::filesystem::path& temp);
// A new run's token: random letters and digits.
std::string NewRunToken();

// What the recovery did with one journal.
struct RecoveredInstall {
    std::filesystem::path destination;
    bool finished = false; // true: its files were all in place (what they
                           // replaced is removed); false: it was undone
};

// Finishes or undoes every installation whose journal is in dir and whose
// run is gone (its journal is not locked), and removes its hidden files and
// its journal. A run still going on is left alone.
std::vector<RecoveredInstall> RecoverInstallJournals(const std::filesystem::path& dir);

} // namespace vexsetup
