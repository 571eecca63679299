// The installer script: each step shows a dialog of INSTDLGS and goes on by
// the event it posts, as a setup toolkit script does.
#include "tools/setup/installer.h"

#include "platform/ansi.h"
#include "platform/resources.h"
#include "platform/setupkit.h"
#include "platform/signals.h"
#include "setup/ids.h"
#include "tools/setup/desktop_entry.h"
#include "tools/setup/destination.h"
#include "tools/setup/install_files.h"
#include "tools/setup/install_journal.h"
#include "tools/setup/installer_ids.h"

#include <cstdlib>
#include <iostream>
#ifdef _WIN32
#include "platform/signals_windows.h"
#include "platform/win32/native_system.h"
#else
#include <poll.h>
#include <pwd.h>
#endif
#include <system_error>
#include <unistd.h>

extern const ResourceTable InstallerResources; // the compiled installer.rc

namespace fs = std::filesystem;
using setupkit::PopDialogs;

namespace vexsetup {

namespace {

constexpr const char* kLibraryModule = "INSTDLGS";

// The names of the question's list shown at most, before "...".
constexpr std::size_t kNamesShown = 3;

// A request to end (SIGTERM, SIGINT, SIGHUP) waits to be served: the
// window system closes the frame window at its next look for messages.
bool QuitPending() {
#ifdef _WIN32
    return w32::EventIsSet(QuitRequestEvent());
#else
    int fd = QuitRequestFd();
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
#endif
}

// What the question calls the entry of another installation.
#ifdef _WIN32
constexpr const char* kEntryKind = "The Start menu shortcut";
#else
constexpr const char* kEntryKind = "The desktop menu entry";
#endif

// What the desktop entry adds to the files.
constexpr std::uintmax_t kEntryBytes = 4096;

// Where the script goes next.
enum class Step { Welcome, Path, Done };

class Installer {
  public:
    explicit Installer(const InstallerOptions& options) : options_(options) {}

    SetupResult Run() {
        // A signal closes the frame window, which ends the run; a copy going
        // on then stops and is undone.
        InstallQuitSignals();
        if (!options_.journals.empty())
            for (const RecoveredInstall& r : RecoverInstallJournals(options_.journals))
                std::cerr << "vexilo-setup: an installation into " << r.destination.string()
                          << " that was cut off is "
                          << (r.finished ? "finished" : "undone: it is as it was before") << "\n";
        if (!setupkit::CreateFrameWindow("Vexilo Setup")) {
            std::cerr << "vexilo-setup: the frame window cannot be made\n";
            return SetupResult::Failed;
        }
        std::string error;
        if (!setupkit::LoadDialogLibrary(options_.library.string(), kLibraryModule, error)) {
            std::cerr << "vexilo-setup: " << error << "\n";
            Close();
            return SetupResult::Failed;
        }
        destination_ = Utf8ToAnsi(options_.defaultDestination.string());
        Step step = Step::Welcome;
        while (step != Step::Done)
            step = step == Step::Welcome ? Welcome() : DestinationPath();
        Close();
        return result_;
    }

  private:
    // A dialog that ends the wait; nullopt means the frame is gone.
    std::optional<std::string> Show(int templateId, const char* procName) {
        // A dialog can fail to start for two reasons, told apart by the frame window: if it still
        // exists the dialog itself failed, otherwise the run was cut short.
        if (!setupkit::StartDialog(templateId, procName)) {
            if (setupkit::FrameWindow()) {
                std::cerr << "vexilo-setup: dialog " << templateId << " with " << procName
                          << " cannot be shown\n";
                result_ = SetupResult::Failed;
            } else {
                result_ = SetupResult::Aborted;
            }
            return std::nullopt;
        }
        std::optional<std::string> event = setupkit::WaitForScript();
        if (!event)
            result_ = SetupResult::Aborted;
        return event;
    }

    Step Welcome() {
        for (;;) {
            std::optional<std::string> event = Show(IDD_WELCOME, "FINFODLGPROC");
            if (!event)
                return Step::Done;
            if (*event == "CONTINUE") {
                PopDialogs(1);
                return Step::Path;
            }
            if (*event == "CANCEL" || *event == "EXIT") {
                std::optional<bool> quit = AskQuit();
                // No value (the frame is gone or the question could not be shown) and true both
                // end the run, and result_ is already settled. On false AskQuit has popped just
                // its own dialog, so the loop goes on with the welcome.
                if (!quit || *quit)
                    return Step::Done;
            }
            // Anything else shows the welcome again.
        }
    }

    Step DestinationPath() {
        setupkit::SetSymbol("EditTextIn", destination_);
        setupkit::SetSymbol("EditFocus", "ALL");
        for (;;) {
            std::optional<std::string> event = Show(IDD_DESTINATION_PATH, "FEDITDLGPROC");
            if (!event)
                return Step::Done;
            if (*event == "REACTIVATE")
                continue;
            destination_ = setupkit::Symbol("EditTextOut");
            if (*event == "BACK") {
                PopDialogs(1);
                return Step::Welcome;
            }
            if (*event == "CANCEL" || *event == "EXIT") {
                std::optional<bool> quit = AskQuit();
                if (!quit || *quit)
                    return Step::Done;
                continue;
            }
            if (*event != "CONTINUE")
                continue;

            std::optional<fs::path> path = vexsetup::DestinationPath(destination_, options_.home);
            if (!path || !EntryCanName(*path)) {
                if (!Message(IDD_BAD_PATH))
                    return Step::Done;
                continue;
            }
            std::string error;
            std::optional<Medium> medium = ReadMedium(options_.medium, error);
            if (medium) {
                std::optional<bool> go = MayWriteThere(*path, *medium);
                if (!go)
                    return Step::Done;
                if (!*go)
                    continue;
            }
            if (medium && !EnoughRoom(*path, *medium)) {
                if (!Message(IDD_NO_ROOM))
                    return Step::Done;
                continue;
            }
            PopDialogs(1);
            bool installed = medium && InstallMedium(*medium, *path, options_.applications, error,
                                                     options_.journals, QuitPending);
            if (!installed && QuitPending()) {
                std::cerr << "vexilo-setup: interrupted; nothing of the installation into "
                          << path->string() << " stays\n";
                result_ = SetupResult::Aborted;
                return Step::Done;
            }
            if (!installed)
                std::cerr << "vexilo-setup: " << error << "\n";
            if (Message(installed ? IDD_SUCCESS : IDD_SETUP_ERROR))
                result_ = installed ? SetupResult::Installed : SetupResult::Failed;
            return Step::Done;
        }
    }

    // Whether the installation may go where it finds what is not its own:
    // files of other names in the destination, the desktop entry of another
    // installation. Each is asked; true when nothing is there or the person
    // chose Continue, false when the person went Back (to the path), nullopt
    // when the run ends.
    std::optional<bool> MayWriteThere(const fs::path& path, const Medium& medium) {
        std::vector<std::string> foreign = ForeignNames(medium, path);
        if (!foreign.empty()) {
            std::string names;
            for (std::size_t i = 0; i < foreign.size() && i < kNamesShown; ++i)
                names += (i ? ", " : "") + foreign[i];
            if (foreign.size() > kNamesShown)
                names += ", ...";
            std::optional<bool> go =
                Confirm({"The directory", path.string(),
                         "already holds files that Setup did not write: " + names + ".",
                         "Setup would add its files to them. Choose Continue "
                         "to install there all the same, or Back to choose "
                         "another directory."});
            if (!go || !*go)
                return go;
        }
        if (std::optional<std::string> other =
                OtherInstallationsEntry(options_.applications, path / "vexilo"))
            return Confirm({kEntryKind, (options_.applications / kDesktopEntryName).string(),
                            "belongs to another installation of Vexilo: " + *other + ".",
                            "Setup would replace it with one for this installation. Choose "
                            "Continue to replace it, or Back to leave it."});
        return true;
    }

    // The question with these four texts: true for Continue, false for
    // Back; Cancel Setup asks Exit Setup first. nullopt when the run ends.
    std::optional<bool> Confirm(const std::vector<std::string>& texts) {
        std::vector<std::string> items;
        for (const std::string& t : texts)
            items.push_back(Utf8ToAnsi(t));
        setupkit::SetList("ConfirmTextIn", items);
        HINSTANCE templates = RegisterModule(&InstallerResources);
        for (;;) {
            if (!setupkit::StartDialog(IDD_CONFIRM_INSTALL, "FCONFIRMDLGPROC", 0, templates)) {
                result_ = setupkit::FrameWindow() ? SetupResult::Failed : SetupResult::Aborted;
                if (setupkit::FrameWindow())
                    std::cerr << "vexilo-setup: the question " << IDD_CONFIRM_INSTALL
                              << " cannot be shown\n";
                return std::nullopt;
            }
            std::optional<std::string> event = setupkit::WaitForScript();
            if (!event) {
                result_ = SetupResult::Aborted;
                return std::nullopt;
            }
            if (*event == "REACTIVATE")
                continue;
            if (*event == "CANCEL" || *event == "EXIT") {
                std::optional<bool> quit = AskQuit();
                if (!quit || *quit)
                    return std::nullopt;
                continue;
            }
            PopDialogs(1);
            return *event == "CONTINUE";
        }
    }

    // Exit Setup: true to leave, false to go on; nullopt when the frame is gone.
    std::optional<bool> AskQuit() {
        for (;;) {
            std::optional<std::string> event = Show(IDD_ASK_QUIT, "FQUITDLGPROC");
            if (!event)
                return std::nullopt;
            if (*event == "REACTIVATE")
                continue;
            PopDialogs(1);
            // Any answer but EXIT returns to the dialog that was in front before the question.
            if (*event != "EXIT")
                return false;
            // Clears the dialogs underneath too, so the exit message stands alone. The return
            // value is true even if that message fails, since the run is over either way.
            PopDialogs(-1);
            if (Message(IDD_EXIT_MESSAGE))
                result_ = SetupResult::Exited;
            return true;
        }
    }

    // A message with its O&K button. False when the frame went away.
    bool Message(int templateId) {
        // A reactivation shows the same message again without popping it; any other event counts
        // as the answer.
        for (;;) {
            std::optional<std::string> event = Show(templateId, "FINFO0DLGPROC");
            if (!event)
                return false;
            if (*event == "REACTIVATE")
                continue;
            PopDialogs(1);
            return true;
        }
    }

    bool EnoughRoom(const fs::path& path, const Medium& medium) {
        // The destination may not exist yet, so the space is asked of a directory above it. With
        // 1,000,000 bytes of files, 1,004,096 free bytes are just enough.
        fs::path existing = ExistingAncestor(path);
        std::optional<std::uintmax_t> free =
            options_.freeSpace ? options_.freeSpace(existing) : FreeSpaceOf(existing);
        // When the free space cannot be told, the copy finds out.
        return !free || *free >= medium.bytes + kEntryBytes;
    }

    void Close() {
        // Dialogs go before the frame window they are shown in. The frame may already be gone when
        // a run was cut short, hence the test.
        PopDialogs(-1);
        if (HWND frame = setupkit::FrameWindow())
            DestroyWindow(frame);
    }

    // A reference, not a copy: the options must outlive the Installer, as they do in RunInstaller.
    const InstallerOptions& options_;
    std::string destination_; // the path box's text, Windows ANSI
    // Starts as Aborted, so a run that ends without reaching an outcome reports that.
    SetupResult result_ = SetupResult::Aborted;
};

#ifndef _WIN32
fs::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return pw->pw_dir;
    return "/";
}
#endif

} // namespace

#ifdef _WIN32
// Windows: the library and the medium beside the program (the unpacked
// folder of the Windows programs), the destination in the user's own
// programs (%LOCALAPPDATA%\Programs\Vexilo), the shortcut in the user's
// programs of the Start menu.
InstallerOptions DefaultInstallerOptions(const fs::path& program) {
    InstallerOptions o;
    o.library = program.parent_path() / "INSTDLGS.DLL";
    o.medium = program.parent_path();
    o.home = w32::PathOf(w32::UserProfile());
    fs::path programs = w32::PathOf(w32::UserPrograms());
    o.defaultDestination = (programs.empty() ? o.home : programs) / "Vexilo";
    o.applications = w32::PathOf(w32::StartMenuPrograms());
    std::string local = w32::LocalAppData();
    if (!local.empty())
        o.journals = w32::PathOf(local) / "Vexilo" / "setup";
    return o;
}

fs::path OwnProgramPath(const char* argv0) {
    std::string self = w32::OwnProgram();
    if (!self.empty())
        return w32::PathOf(self);
    std::error_code ec;
    return fs::absolute(argv0 ? argv0 : "setup.exe", ec);
}
#else
InstallerOptions DefaultInstallerOptions(const fs::path& program) {
    InstallerOptions o;
    fs::path prefix = program.parent_path().parent_path();
    o.library = prefix / "lib/libinstdlgs.so";
    o.medium = prefix;
    o.home = HomeDirectory();
    o.defaultDestination = o.home / "vexilo";
    const char* data = std::getenv("XDG_DATA_HOME");
    fs::path dataHome = data && *data == '/' ? fs::path(data) : o.home / ".local/share";
    o.applications = dataHome / "applications";
    const char* state = std::getenv("XDG_STATE_HOME");
    fs::path stateHome = state && *state == '/' ? fs::path(state) : o.home / ".local/state";
    o.journals = stateHome / "vexilo/setup";
    return o;
}

fs::path OwnProgramPath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute())
        return self;
    return fs::absolute(argv0 ? argv0 : "vexilo-setup", ec);
}
#endif

SetupResult RunInstaller(const InstallerOptions& options) {
    return Installer(options).Run();
}

} // namespace vexsetup
