// The installer's parts: the destination check, the desktop entry and the
// copy of the medium.
#include "tools/setup/desktop_entry.h"
#include "tools/setup/destination.h"
#include "tools/setup/install_files.h"
#include "tools/setup/install_journal.h"
#include "tools/setup/whole_file.h"

#include "setup_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using setuptest::TempTree;
using namespace vexsetup;

namespace {

// Creates the parent directories first, so a test can name a deep path in one call. An existing
// file is truncated and rewritten, not replaced by a new one; where a parent is a regular file,
// create_directories throws.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Gives an empty string for a file that cannot be opened, so a comparison with a non-empty text
// also shows that the file exists.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Follows a link to its target. The mask keeps the set-user-ID, set-group-ID and sticky bits
// beside the nine access bits, so an equality check on the result also demands that these are off.
fs::perms Perms(const fs::path& p) {
    return fs::status(p).permissions() & fs::perms::mask;
}

// --- DestinationPath ---------------------------------------------------------

struct PathCase {
    const char* name;
    std::string text;     // the path box's text (Windows ANSI)
    const char* expected; // nullptr: not valid; "~" stands for the home directory
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it a case would appear as a dump of its bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class Destination : public ::testing::TestWithParam<PathCase> {};

// Builds a tree with a plain file and three directory links, puts its path into the case's text,
// and compares what DestinationPath makes of it with the expected path. The case's expected text
// goes through the same replacements, as the tree's place is known only at run time.
TEST_P(Destination, ChecksThePathBoxText) {
    const PathCase& c = GetParam();
    TempTree tree("destination");
    fs::path home = tree.path() / "home";
    WriteFile(tree.path() / "afile", "x");
    // The links lead to real system directories, so a case can reach the root, /proc or /dev by a
    // path whose text gives no sign of it. The test itself writes nothing through them.
    fs::create_directory_symlink("/", tree.path() / "rootlink");
    fs::create_directory_symlink("/proc/self", tree.path() / "proclink");
    fs::create_directory_symlink("/dev", tree.path() / "devlink");
    std::string text = c.text;
    // Each round searches from the start again, so the loop ends only because the tree's own path
    // does not contain "$TMP".
    for (std::size_t p; (p = text.find("$TMP")) != std::string::npos;)
        text.replace(p, 4, tree.path().string());
    std::optional<fs::path> got = DestinationPath(text, home);
    if (!c.expected) {
        // The streamed part is evaluated only when the expectation fails, which is just when got
        // holds a path; dereferencing it here is therefore valid.
        EXPECT_FALSE(got) << *got;
        return;
    }
    ASSERT_TRUE(got);
    std::string want = c.expected;
    // rfind with position 0 tests for a prefix. For "~/apps/vexilo" the "~" is cut off and the
    // result is home followed by "/apps/vexilo"; a "~" further on would stay as it is.
    if (want.rfind("~", 0) == 0)
        want = home.string() + want.substr(1);
    for (std::size_t p; (p = want.find("$TMP")) != std::string::npos;)
        want.replace(p, 4, tree.path().string());
    // Compares strings, not paths: two fs::path values that differ only in doubled separators are
    // equal, and such a difference should fail here.
    EXPECT_EQ(got->string(), want);
}

// The pairs mark the borders of the check. A link to the root is refused as the destination
// itself, yet a directory below it is accepted and keeps its spelling through the link. "/process"
// passes although it begins with the letters of "/proc", so kernel trees must be matched by whole
// path components. In "ansi_letters" the single byte E9 comes back as the two UTF-8 bytes C3 A9.
const PathCase kPathCases[] = {
    {"plain", "/opt/vexilo", "/opt/vexilo"},
    {"with_blanks", "/opt/Vexilo Calc", "/opt/Vexilo Calc"},
    {"case_kept", "/Opt/VEXILO/Calc", "/Opt/VEXILO/Calc"},
    {"trailing_slash", "/opt/vexilo/", "/opt/vexilo"},
    {"dots_resolved", "/opt/./a/../vexilo", "/opt/vexilo"},
    {"home", "~", "~"},
    {"under_home", "~/apps/vexilo", "~/apps/vexilo"},
    {"ansi_letters", "/opt/caf\xe9", "/opt/caf\xc3\xa9"},
    {"existing_directory", "$TMP", "$TMP"},
    {"empty", "", nullptr},
    {"relative", "vexilo", nullptr},
    {"drive_letter", "C:\\VEXILO", nullptr},
    {"leading_blank", " /opt/vexilo", nullptr},
    {"other_users_home", "~ann/vexilo", nullptr},
    {"tab", "/opt/vex\tilo", nullptr},
    {"new_line", "/opt/vex\nilo", nullptr},
    {"name_too_long", "/opt/" + std::string(256, 'n'), nullptr},
    {"through_a_file", "$TMP/afile/vexilo", nullptr},
    {"a_file", "$TMP/afile", nullptr},
    {"root", "/", nullptr},
    {"root_twice", "//", nullptr},
    {"root_by_dots", "/opt/..", nullptr},
    {"root_through_a_link", "$TMP/rootlink", nullptr},
    {"under_root_through_a_link", "$TMP/rootlink/opt/vexilo", "$TMP/rootlink/opt/vexilo"},
    {"proc", "/proc/vexilo", nullptr},
    {"proc_itself", "/proc", nullptr},
    {"proc_through_a_link", "$TMP/proclink/vexilo", nullptr},
    {"sys", "/sys/vexilo", nullptr},
    {"sys_kernel", "/sys/kernel/vexilo", nullptr},
    {"dev", "/dev/vexilo", nullptr},
    {"dev_pts", "/dev/pts/vexilo", nullptr},
    {"dev_through_a_link", "$TMP/devlink/vexilo", nullptr},
    {"dev_by_dots", "/opt/../dev/vexilo", nullptr},
    {"like_a_kernel_tree", "/process/vexilo", "/process/vexilo"},
};

// The case's name becomes part of the test's name, so it has to be unique in its table and made of
// letters, digits and underscores; the other tables here are bound by the same rule.
INSTANTIATE_TEST_SUITE_P(Table, Destination, ::testing::ValuesIn(kPathCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The valid side of the length limit whose other side, 256 bytes, is the "name_too_long" case of
// the table. The text has no "~", so the home directory passed here need not exist.
TEST(DestinationLimits, NameOf255IsValid) {
    std::string name(255, 'n');
    std::optional<fs::path> got = DestinationPath("/opt/" + name, "/home/x");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->filename(), name);
}

// None of a, b and c exists, so the search climbs three levels to the tree. A directory that
// exists is its own answer, and the root ends the climb.
TEST(DestinationLimits, ExistingAncestorIsTheDeepestDirectory) {
    TempTree tree("ancestor");
    EXPECT_EQ(ExistingAncestor(tree.path() / "a/b/c"), tree.path());
    EXPECT_EQ(ExistingAncestor(tree.path()), tree.path());
    EXPECT_EQ(ExistingAncestor("/"), fs::path("/"));
    EXPECT_TRUE(FreeSpaceOf(tree.path()).has_value());
}

// --- the desktop entry --------------------------------------------------------

struct ExecCase {
    const char* name;
    const char* argument;
    const char* expected;
};

void PrintTo(const ExecCase& c, std::ostream* os) {
    *os << c.name;
}

class ExecQuoting : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecQuoting, QuotesReservedCharacters) {
    EXPECT_EQ(ExecArgument(GetParam().argument), GetParam().expected);
}

// Doubling "%" and quoting are separate steps: "100%" becomes "100%%" and gains no quotes, while a
// blank brings quotes but no backslash. Inside the quotes a dollar sign, double quote, backquote
// or backslash gets a backslash before it; a single quote or a shell operator does not. An empty
// argument needs the bare pair of quotes, or it would vanish from the command line.
const ExecCase kExecCases[] = {
    {"plain", "/usr/bin/vexilo", "/usr/bin/vexilo"},
    {"blank", "/home/a b/vexilo", "\"/home/a b/vexilo\""},
    {"percent", "/x/100%/vexilo", "/x/100%%/vexilo"},
    {"dollar", "/x/$HOME/vexilo", "\"/x/\\$HOME/vexilo\""},
    {"double_quote", "/x/a\"b", "\"/x/a\\\"b\""},
    {"backslash", "/x/back\\slash", "\"/x/back\\\\slash\""},
    {"backquote", "/x/`cmd`", "\"/x/\\`cmd\\`\""},
    {"single_quote", "/x/it's", "\"/x/it's\""},
    {"shell_operators", "/x/a;b&c|d", "\"/x/a;b&c|d\""},
    {"empty", "", "\"\""},
};

INSTANTIATE_TEST_SUITE_P(Table, ExecQuoting, ::testing::ValuesIn(kExecCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The expected texts hold a backslash and a letter where the input has a real line break or tab. A
// raw line break would end the key's line and turn the rest of the value into a line of its own.
TEST(DesktopEntryText, StringValuesEscapeBackslashAndBreaks) {
    EXPECT_EQ(DesktopString("a\\b"), "a\\\\b");
    EXPECT_EQ(DesktopString("a\nb\tc\rd"), "a\\nb\\tc\\rd");
    EXPECT_EQ(DesktopString("plain text"), "plain text");
}

TEST(DesktopEntryText, NamesTheProgramAndIcon) {
    // The blank in the directory makes the difference between the keys visible: Exec is a command
    // line and needs quotes, while TryExec and Icon take the path as it is.
    std::string e = DesktopEntry("/opt/Vexilo Calc/vexilo", "/opt/Vexilo Calc/vexilo.png");
    EXPECT_EQ(e.rfind("[Desktop Entry]\n", 0), 0u);
    // The line breaks at both ends tie the match to a whole line; without the first one, "Exec="
    // would also be found inside "TryExec=".
    EXPECT_NE(e.find("\nExec=\"/opt/Vexilo Calc/vexilo\"\n"), std::string::npos) << e;
    EXPECT_NE(e.find("\nTryExec=/opt/Vexilo Calc/vexilo\n"), std::string::npos) << e;
    EXPECT_NE(e.find("\nIcon=/opt/Vexilo Calc/vexilo.png\n"), std::string::npos) << e;
    EXPECT_NE(e.find("\nCategories=Utility;Calculator;\n"), std::string::npos) << e;
}

// The installer's entry is the package's, line for line, but for the paths;
// a path that reads like one of the template's places stays as it is.
TEST(DesktopEntryText, ThePackagesEntryWithTheInstalledPaths) {
    // Each path contains the other one's placeholder. If the places were filled one after the
    // other over the whole text, the second pass would also replace the braces that the first path
    // brought in.
    std::string e = DesktopEntry("/opt/{icon}/vexilo", "/opt/{exec}/vexilo.png");
    std::istringstream installed(e), packaged(ReadFile(VEXILO_PACKAGED_ENTRY));
    std::string a, b;
    int lines = 0;
    while (std::getline(installed, a)) {
        ASSERT_TRUE(std::getline(packaged, b)) << "the package's entry ends before " << a;
        // In a line without "=" find gives npos, so the key is the whole line; the group header
        // and blank lines thus go to the exact comparison below.
        std::string key = a.substr(0, a.find('='));
        if (key == "Exec" || key == "TryExec" || key == "Icon")
            EXPECT_EQ(b.substr(0, b.find('=')), key);
        else
            EXPECT_EQ(a, b);
        ++lines;
    }
    // The loop ends with the installer's entry, so lines that the package has beyond it show only
    // here.
    EXPECT_FALSE(std::getline(packaged, b)) << "the installer's entry has no " << b;
    // Keeps the test from passing on two empty texts, for which the loop would compare nothing.
    EXPECT_GT(lines, 3);
    EXPECT_NE(e.find("\nStartupWMClass=" VEXILO_WM_CLASS "\n"), std::string::npos) << e;
    EXPECT_NE(e.find("\nExec=/opt/{icon}/vexilo\n"), std::string::npos) << e;
    EXPECT_NE(e.find("\nIcon=/opt/{exec}/vexilo.png\n"), std::string::npos) << e;
}

// desktop-file-validate accepts the entry for awkward paths, where it is there.
TEST(DesktopEntryText, ValidatesForAwkwardPaths) {
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed";
    TempTree tree("validate");
    // The directories need not exist, as their names are only written into the entry. Between them
    // they bring a blank, a percent sign, a dollar sign, a double quote, a backquote, a backslash
    // and a letter outside ASCII.
    for (const char* dir :
         {"/opt/vexilo", "/home/a b/100% $x", "/tmp/q\"uo`te\\s", "/tmp/caf\xc3\xa9"}) {
        fs::path entry = tree.path() / "com.quorvane.Vexilo.desktop";
        WriteFile(entry, DesktopEntry(fs::path(dir) / "vexilo", fs::path(dir) / "vexilo.png"));
        // The validator's messages are sent to standard error, where they appear beside the
        // failure they explain.
        std::string cmd = "desktop-file-validate '" + entry.string() + "' >&2";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << dir << "\n" << ReadFile(entry);
    }
}

// The entry alone, put in place.
bool WriteEntry(const fs::path& applications, const std::string& entry, std::string& error) {
    // Adding the entry and putting it in place are two steps, and the second is skipped when the
    // first fails; error then holds the first step's message.
    WholeFiles files;
    return AddDesktopEntry(files, applications, entry, error) && files.PutInPlace(error);
}

TEST(DesktopEntryFile, WrittenWholeIntoNewPrivateDirectories) {
    TempTree tree("entry");
    fs::path apps = tree.path() / "data/applications";
    std::string error;
    ASSERT_TRUE(WriteEntry(apps, "[Desktop Entry]\n", error)) << error;
    EXPECT_EQ(ReadFile(apps / kDesktopEntryName), "[Desktop Entry]\n");
    // Neither data nor applications existed before, so both levels must have been created with
    // mode 0700, not just the last one. The entry itself is 0644.
    EXPECT_EQ(Perms(apps), fs::perms::owner_all);
    EXPECT_EQ(Perms(tree.path() / "data"), fs::perms::owner_all);
    EXPECT_EQ(Perms(apps / kDesktopEntryName), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    // A second write replaces the first; nothing is left beside it.
    ASSERT_TRUE(WriteEntry(apps, "[Desktop Entry]\nName=x\n", error)) << error;
    EXPECT_EQ(ReadFile(apps / kDesktopEntryName), "[Desktop Entry]\nName=x\n");
    // Counts the directory's entries, hidden ones included: one means that no temporary file and
    // no earlier entry is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(apps), fs::directory_iterator()), 1);
}

TEST(DesktopEntryFile, FailsWhereTheDirectoryIsAFile) {
    TempTree tree("entry-file");
    // With a regular file at data, the directory data/applications cannot be created, and the
    // message has to name the path that stood in the way.
    WriteFile(tree.path() / "data", "x");
    std::string error;
    EXPECT_FALSE(WriteEntry(tree.path() / "data/applications", "x", error));
    EXPECT_NE(error.find("data"), std::string::npos) << error;
}

// --- the medium and the copy ---------------------------------------------------

// A medium like the build tree: two programs, an icon, help pages.
const std::string kProgram = "#!/bin/sh\necho calculator\n";
const std::string kDriver = "#!/bin/sh\necho driver\n";
const std::string kPng = "PNG", kContents = "<p>contents</p>", kKeys = "<p>keys</p>";

// The files are created without execute permission, the programs too, so a test that expects an
// executable copy shows that the bit does not come from the medium's modes. With png false, only
// the .ico is there to serve as the icon.
void MakeMedium(const fs::path& root, bool png = true) {
    WriteFile(root / "bin/vexilo", kProgram);
    WriteFile(root / "bin/vexilo-drive", kDriver);
    if (png)
        WriteFile(root / "share/icons/hicolor/32x32/apps/vexilo.png", kPng);
    WriteFile(root / "share/vexilo/vexilo.ico", "ICO!");
    WriteFile(root / "share/vexilo/help/contents.html", kContents);
    WriteFile(root / "share/vexilo/help/keys/keypad.html", kKeys);
}

// Keeps the medium's order, which makes the order part of what a comparison with this list checks.
std::vector<std::string> Targets(const Medium& m) {
    std::vector<std::string> out;
    for (const MediumFile& f : m.files)
        out.push_back(f.target.string());
    return out;
}

TEST(MediumFiles, ListsProgramsIconAndHelpPages) {
    TempTree tree("medium");
    MakeMedium(tree.path() / "m");
    std::string error;
    std::optional<Medium> m = ReadMedium(tree.path() / "m", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(Targets(*m),
              (std::vector<std::string>{"vexilo", "vexilo-drive", "vexilo.png",
                                        "help/contents.html", "help/keys/keypad.html"}));
    // 26 + 22 + 3 + 15 + 11 = 77 bytes. The .ico has 4 bytes where the PNG has 3, so counting it
    // as well, or in the PNG's stead, would change the sum.
    EXPECT_EQ(m->bytes,
              kProgram.size() + kDriver.size() + kPng.size() + kContents.size() + kKeys.size());
    EXPECT_TRUE(m->files[0].executable);
    EXPECT_FALSE(m->files[2].executable);
    EXPECT_EQ(InstalledIcon(*m), fs::path("vexilo.png"));
}

TEST(MediumFiles, TakesTheIconFileWithoutThePng) {
    TempTree tree("medium-ico");
    MakeMedium(tree.path() / "m", false);
    std::string error;
    std::optional<Medium> m = ReadMedium(tree.path() / "m", error);
    ASSERT_TRUE(m) << error;
    // The .ico keeps its own extension when it stands in for the PNG, so the desktop entry's icon
    // path depends on which of the two was found.
    EXPECT_EQ(InstalledIcon(*m), fs::path("vexilo.ico"));
}

TEST(MediumFiles, MissingProgramIsAnError) {
    TempTree tree("medium-missing");
    MakeMedium(tree.path() / "m");
    fs::remove(tree.path() / "m/bin/vexilo-drive");
    std::string error;
    EXPECT_FALSE(ReadMedium(tree.path() / "m", error));
    EXPECT_NE(error.find("vexilo-drive"), std::string::npos) << error;
}

TEST(MediumFiles, CopiesWithTheirPermissionsAndReplacesOldFiles) {
    TempTree tree("copy");
    MakeMedium(tree.path() / "m");
    std::string error;
    std::optional<Medium> m = ReadMedium(tree.path() / "m", error);
    ASSERT_TRUE(m) << error;
    fs::path dest = tree.path() / "dest dir/sub";
    fs::path apps = tree.path() / "data/applications";
    // An older program and an older entry are already there, so this run covers replacing files as
    // well as creating them; the help directories are still new.
    WriteFile(dest / "vexilo", "old");
    WriteFile(apps / kDesktopEntryName, "old");
    ASSERT_TRUE(InstallMedium(*m, dest, apps, error)) << error;
    EXPECT_EQ(ReadFile(dest / "vexilo"), "#!/bin/sh\necho calculator\n");
    EXPECT_EQ(ReadFile(dest / "help/keys/keypad.html"), "<p>keys</p>");
    // This is mode 0755, although the medium's programs were written without execute permission:
    // the copy's mode is set, not taken over from the source file.
    fs::perms program = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
    EXPECT_EQ(Perms(dest / "vexilo"), program);
    EXPECT_EQ(Perms(dest / "vexilo-drive"), program);
    EXPECT_EQ(Perms(dest / "vexilo.png"), fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::others_read);
    // The destination contains a blank, so the path must stand in quotes, and the closing quote
    // right after "/vexilo" shows that no more was taken into the argument.
    EXPECT_NE(ReadFile(apps / kDesktopEntryName).find("Exec=\"" + dest.string() + "/vexilo\""),
              std::string::npos);
    // No temporary file, nor a replaced one, is left behind.
    for (const fs::path& dir : {dest, apps})
        for (auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST(MediumFiles, CopyFailsWhereADirectoryIsInTheWay) {
    TempTree tree("copy-blocked");
    MakeMedium(tree.path() / "m");
    std::string error;
    std::optional<Medium> m = ReadMedium(tree.path() / "m", error);
    ASSERT_TRUE(m) << error;
    // A file cannot be renamed over a directory, so the driver's place is blocked. The directory
    // inside it lets the last check show that the obstacle was not cleared away.
    fs::create_directories(tree.path() / "dest/vexilo-drive/inside");
    EXPECT_FALSE(InstallMedium(*m, tree.path() / "dest", tree.path() / "data/applications", error));
    EXPECT_NE(error.find("vexilo-drive"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(tree.path() / "dest/vexilo-drive/inside"));
}

// --- a failed installation ------------------------------------------------------

// Everything under root but the medium: each entry's kind, permissions,
// inode and content (a link's target), so that a file replaced by another
// of the same content shows too.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    // The iterator is handled by hand, as a range-based for would give no access to it for leaving
    // out a subtree.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        fs::path rel = it->path().lexically_relative(root);
        // Compares the first component of the relative path. The medium is met at the top level as
        // "m", and cancelling the descent there keeps its files out too.
        if (*rel.begin() == "m") {
            it.disable_recursion_pending();
            continue;
        }
        // lstat describes a link itself, where stat would describe its target. Times are not
        // recorded: temporary files that come and go change a directory's time even when
        // everything is put back.
        struct stat st {};
        ::lstat(it->path().c_str(), &st);
        std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino);
        if (S_ISREG(st.st_mode))
            what += " " + ReadFile(it->path());
        else if (S_ISLNK(st.st_mode))
            what += " -> " + fs::read_symlink(it->path()).string();
        // The map sorts by path, so two snapshots compare equal whatever order the directories are
        // read in, and a leftover file or directory shows as an extra key.
        out[rel.string()] = what;
    }
    return out;
}

// An earlier installation in old/, with a file of the person's own.
void MakeEarlierInstallation(const fs::path& tree) {
    WriteFile(tree / "old/vexilo", "earlier calculator");
    WriteFile(tree / "old/help/contents.html", "earlier page");
    WriteFile(tree / "old/notes.txt", "mine");
    // A link in a program's place: undoing the installation has to bring back the link itself,
    // with its inode, and not a copy of what it leads to.
    fs::create_symlink("vexilo", tree / "old/vexilo-drive");
    WriteFile(tree / "data/applications" / kDesktopEntryName, "earlier entry");
}

struct FailureCase {
    const char* name;
    const char* destination; // under the tree
    // A plain function pointer, so the table's lambdas can capture nothing and get the tree as
    // their argument.
    void (*prepare)(const fs::path& tree);
    const char* reason; // in the error
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedInstallation : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedInstallation, LeavesTheTreesAsItFoundThem) {
    const FailureCase& c = GetParam();
    TempTree tree("failed");
    MakeMedium(tree.path() / "m");
    c.prepare(tree.path());
    std::string error;
    std::optional<Medium> m = ReadMedium(tree.path() / "m", error);
    ASSERT_TRUE(m) << error;
    // Taken after the medium and the case's obstacle are in place, so the comparison covers just
    // what InstallMedium did. The obstacle is part of the snapshot and has to survive as well.
    std::map<std::string, std::string> before = Snapshot(tree.path());
    EXPECT_FALSE(
        InstallMedium(*m, tree.path() / c.destination, tree.path() / "data/applications", error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(Snapshot(tree.path()), before);
}

const FailureCase kFailureCases[] = {
    // The applications directory is a file: nothing is put in place.
    {"entry_directory_is_a_file", "new/sub",
     [](const fs::path& t) { WriteFile(t / "data/applications", "x"); }, "data/applications"},
    {"entry_directory_is_a_file_over_an_earlier_installation", "old",
     [](const fs::path& t) {
         MakeEarlierInstallation(t);
         // The earlier installation made applications a directory with an entry in it; it must go
         // before a file can take that name.
         fs::remove_all(t / "data/applications");
         WriteFile(t / "data/applications", "x");
     },
     "data/applications"},
    // A directory in the entry's place: the medium's files are in place
    // already when that rename fails, and go back.
    {"entry_place_is_a_directory", "new/sub",
     [](const fs::path& t) {
         fs::create_directories(t / "data/applications" / kDesktopEntryName / "inside");
     },
     kDesktopEntryName},
    {"entry_place_is_a_directory_over_an_earlier_installation", "old",
     [](const fs::path& t) {
         MakeEarlierInstallation(t);
         // The earlier entry is a regular file, and a directory of the same name cannot be created
         // until it is removed.
         fs::remove(t / "data/applications" / kDesktopEntryName);
         fs::create_directories(t / "data/applications" / kDesktopEntryName / "inside");
     },
     kDesktopEntryName},
    // A directory in a help page's place, half-way through the medium.
    {"help_page_place_is_a_directory", "old",
     [](const fs::path& t) {
         MakeEarlierInstallation(t);
         fs::create_directories(t / "old/help/keys/keypad.html/inside");
     },
     "keypad.html"},
    // A file where a directory of help pages goes: the files before it are
    // written and go again.
    {"help_directory_is_a_file", "old",
     [](const fs::path& t) {
         MakeEarlierInstallation(t);
         WriteFile(t / "old/help/keys", "a file");
     },
     "help/keys"},
};

INSTANTIATE_TEST_SUITE_P(Table, FailedInstallation, ::testing::ValuesIn(kFailureCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- a desktop entry that is a link --------------------------------------------

struct EntryLinkCase {
    const char* name;
    const char* link;    // what the entry's link says, from the applications directory
    // An empty string, not a null pointer: the test reads its first character to choose between
    // this file and the link's own place.
    const char* leadsTo; // the file that gets the entry, under the tree; "" for the link's place
    bool staysLink;
};

void PrintTo(const EntryLinkCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryLink : public ::testing::TestWithParam<EntryLinkCase> {};

// Installs over an entry that is a link, then checks two things apart from each other: which file
// received the new text, and whether the link is still a link.
TEST_P(EntryLink, IsFollowedToTheFileItLeadsTo) {
    const EntryLinkCase& c = GetParam();
    TempTree tree("entry-link");
    MakeMedium(tree.path() / "m");
    WriteFile(tree.path() / "dotfiles/vexilo.desktop", "earlier entry");
    fs::path apps = tree.path() / "data/applications";
    fs::create_directories(apps);
    fs::create_symlink(c.link, apps / kDesktopEntryName);
    // Made for every case, though only "link_to_a_link" goes through it: there the entry leads to
    // second.desktop and that one to dotfiles/vexilo.desktop.
    fs::create_symlink("../../dotfiles/vexilo.desktop", apps / "second.desktop");
    std::string error;
    std::optional<Medium> m = ReadMedium(tree.path() / "m", error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(InstallMedium(*m, tree.path() / "dest", apps, error)) << error;
    fs::path entry = *c.leadsTo ? tree.path() / c.leadsTo : apps / kDesktopEntryName;
    // Looks for TryExec because its path is written without quoting, so the expected text is
    // simply the key and the path.
    EXPECT_NE(ReadFile(entry).find("TryExec=" + (tree.path() / "dest/vexilo").string()),
              std::string::npos)
        << ReadFile(entry);
    // is_symlink looks at the entry itself and does not follow it, so it also gives an answer for
    // a dangling link.
    EXPECT_EQ(fs::is_symlink(apps / kDesktopEntryName), c.staysLink);
    // Nothing hidden is left beside either.
    for (const fs::path& dir : {apps, tree.path() / "dotfiles"})
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// From data/applications, "../../" is the tree's root. The two dangling cases differ in the
// directory: dotfiles exists, so new.desktop is created there and the link stays; nowhere does not
// exist, so a regular file takes the link's place.
const EntryLinkCase kEntryLinkCases[] = {
    {"relative_link_into_dotfiles", "../../dotfiles/vexilo.desktop", "dotfiles/vexilo.desktop",
     true},
    {"link_to_a_link", "second.desktop", "dotfiles/vexilo.desktop", true},
    {"dangling_into_a_directory_there", "../../dotfiles/new.desktop", "dotfiles/new.desktop", true},
    {"dangling_into_no_directory", "../../nowhere/vexilo.desktop", "", false},
};

INSTANTIATE_TEST_SUITE_P(Table, EntryLink, ::testing::ValuesIn(kEntryLinkCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the journal --------------------------------------------------------------

TEST(InstallJournalRecovery, LeavesARunGoingOnAndUndoesOneThatIsGone) {
    TempTree tree("journal");
    fs::path journals = tree.path() / "state/setup";
    fs::path target = tree.path() / "dest/vexilo";
    fs::path temp = TempNameFor(target, "TOKEN");
    WriteFile(target, "earlier");
    // The optional lets the test end the journal's life at a chosen point, as the end of its
    // process would. Until then it is held by this very process, so the recovery has to notice a
    // holder in its own process too.
    std::optional<InstallJournal> journal(std::in_place);
    std::string error;
    ASSERT_TRUE(journal->Open(journals, tree.path() / "dest", error)) << error;
    // The temporary name is recorded before the file is written. In the other order, a run that
    // ended between the two steps would leave a file that no journal mentions.
    ASSERT_TRUE(journal->File(target, temp, error)) << error;
    WriteFile(temp, "half a file");
    // Its run holds the journal: nothing is touched.
    EXPECT_TRUE(RecoverInstallJournals(journals).empty());
    EXPECT_TRUE(fs::exists(temp));
    // The run is gone (its lock with it), its journal left behind.
    journal.reset();
    std::vector<RecoveredInstall> r = RecoverInstallJournals(journals);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].destination, tree.path() / "dest");
    // The run ended before its files were put in place, so recovery undoes it: the half-written
    // file goes, the earlier target keeps its text, and the journals' directory, empty by then, is
    // removed as well.
    EXPECT_FALSE(r[0].finished);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_FALSE(fs::exists(journals));
}

TEST(InstallJournalRecovery, LeavesAFileThatIsNoJournalOfOurs) {
    TempTree tree("journal-other");
    fs::path journals = tree.path() / "setup";
    // The name has the extension of a journal but the content is not one, so the decision must
    // rest on the content. Such a file is neither reported nor deleted.
    WriteFile(journals / "notes.journal", "something else\n");
    EXPECT_TRUE(RecoverInstallJournals(journals).empty());
    EXPECT_EQ(ReadFile(journals / "notes.journal"), "something else\n");
}

} // namespace
