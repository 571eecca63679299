// Files written whole and put in place together. Each file is made beside
// its place under a temporary name, so that a reader never finds half a
// file, and only when every one is written are they renamed into their
// places. Whatever fails before the last rename is undone, so that the trees
// are left as they were found: the temporary files and the directories made
// for them go, and a file that was replaced comes back. With a journal, a
// run killed at any moment is finished or undone by the next run
// (RecoverInstallJournals).
#pragma once

#include "tools/setup/install_journal.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vexsetup {

class WholeFiles {
  public:
    // journal: where each step is written down before it is taken (a
    // journal not open: none is kept). interrupted: asked between the steps
    // (and while a file is copied); when it says true the run fails with
    // the reason "interrupted" and everything is undone, as on any failure.
    explicit WholeFiles(InstallJournal* journal = nullptr, std::function<bool()> interrupted = {});
    // Undoes what was not put in place.
    ~WholeFiles();
    WholeFiles(const WholeFiles&) = delete;
    WholeFiles& operator=(const WholeFiles&) = delete;

    // Makes dir and its missing parents with these permissions.
    bool MakeDirectories(const std::filesystem::path& dir, std::filesystem::perms perms,
                         std::string& error);

    // A copy of source, or a file holding text, for target (whose directory
    // is there), with these permissions.
    bool AddCopy(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::filesystem::perms perms, std::string& error);
    bool AddText(const std::string& text, const std::filesystem::path& target,
                 std::filesystem::perms perms, std::string& error);

    // Renames every file into its place, replacing what is there (a
    // directory in a file's place is not replaced: that fails). When a rename
    // fails, the files already put in place are taken back and everything is
    // undone. Returns false with a reason then.
    bool PutInPlace(std::string& error);

    // Removes what was written and made. Nothing once PutInPlace succeeded.
    void Undo();

  private:
    struct Pending {
        std::filesystem::path temp, target;
        std::filesystem::path saved; // what was at target, while it is replaced
        bool placed = false;
    };

    template <typename Fill>
    bool Add(const std::filesystem::path& target, std::filesystem::perms perms, std::string& error,
             Fill fill);
    // False with the reason "interrupted" when the run is to stop.
    bool GoOn(std::string& error);

    InstallJournal* journal_;
    std::function<bool()> interrupted_;
    std::string token_; // in the hidden names of this run's files
    std::vector<Pending> files_;
    std::vector<std::filesystem::path> made_; // directories made, parents first
    bool done_ = false;
};

} // namespace vexsetup
