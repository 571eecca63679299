#include "tools/setup/destination.h"

#include "platform/ansi.h"

#include <algorithm>
#include <climits>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <system_error>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

constexpr std::size_t kNameMax = NAME_MAX;
constexpr std::size_t kPathMax = PATH_MAX - 1;

bool HasControlCharacter(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// The kernel's own trees (processes, the system's objects, devices): what is
// written there is no file kept on a disk, even where the tree is an ordinary
// tmpfs (a container's /dev).
constexpr const char* kKernelTrees[] = {"/proc", "/sys", "/dev"};

bool InKernelTree(const fs::path& path) {
    for (const char* tree : kKernelTrees) {
        fs::path t = tree;
        if (std::mismatch(t.begin(), t.end(), path.begin(), path.end()).first == t.end())
            return true;
    }
    return false;
}

// The file systems through which the kernel shows and takes its state: the
// ones of those trees, wherever they are mounted, and their kin.
bool IsKernelFileSystem(const fs::path& dir) {
    static constexpr decltype(statfs::f_type) kinds[] = {
        PROC_SUPER_MAGIC,     SYSFS_MAGIC,           DEVPTS_SUPER_MAGIC,   CGROUP_SUPER_MAGIC,
        CGROUP2_SUPER_MAGIC,  DEBUGFS_MAGIC,         TRACEFS_MAGIC,        SECURITYFS_MAGIC,
        SELINUX_MAGIC,        SMACK_MAGIC,           AAFS_MAGIC,           PSTOREFS_MAGIC,
        EFIVARFS_MAGIC,       BPF_FS_MAGIC,          BINFMTFS_MAGIC,       NSFS_MAGIC,
        OPENPROM_SUPER_MAGIC, USBDEVICE_SUPER_MAGIC, BINDERFS_SUPER_MAGIC, RDTGROUP_SUPER_MAGIC,
        HUGETLBFS_MAGIC,
    };
    struct statfs st {};
    if (::statfs(dir.c_str(), &st) != 0)
        return false;
    return std::find(std::begin(kinds), std::end(kinds), st.f_type) != std::end(kinds);
}

} // namespace

std::optional<fs::path> DestinationPath(const std::string& ansiText, const fs::path& home) {
    std::string text = AnsiToUtf8(ansiText);
    if (text.empty() || HasControlCharacter(text))
        return std::nullopt;
    fs::path path;
    if (text == "~")
        path = home;
    else if (text.rfind("~/", 0) == 0)
        path = home / text.substr(2);
    else
        path = text;
    if (!path.is_absolute())
        return std::nullopt;
    path = path.lexically_normal();
    if (path.native().size() > kPathMax)
        return std::nullopt;
    for (const fs::path& part : path)
        if (part.native().size() > kNameMax)
            return std::nullopt;
    // Every part that exists must be a directory (or lead to one).
    fs::path walked;
    for (const fs::path& part : path) {
        walked /= part;
        std::error_code ec;
        fs::file_status st = fs::status(walked, ec);
        if (ec || !fs::exists(st))
            break;
        if (!fs::is_directory(st))
            return std::nullopt;
    }
    // "/a/b/" names the directory /a/b.
    if (path.has_relative_path() && !path.has_filename())
        path = path.parent_path();
    // Not the root directory, by its name or through a link, and nowhere the
    // kernel's file systems are.
    if (!path.has_relative_path() || InKernelTree(path))
        return std::nullopt;
    fs::path existing = ExistingAncestor(path);
    std::error_code ec;
    fs::path real = fs::canonical(existing, ec);
    if (ec || InKernelTree(real) || (existing == path && !real.has_relative_path()) ||
        IsKernelFileSystem(existing))
        return std::nullopt;
    return path;
}

fs::path ExistingAncestor(const fs::path& path) {
    fs::path p = path;
    for (;;) {
        std::error_code ec;
        if (fs::is_directory(p, ec))
            return p;
        if (!p.has_relative_path())
            return p;
        p = p.parent_path();
    }
}

std::optional<std::uintmax_t> FreeSpaceOf(const fs::path& dir) {
    struct statvfs st {};
    if (::statvfs(dir.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
}

} // namespace vexsetup
