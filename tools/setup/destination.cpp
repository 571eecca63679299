#include "tools/setup/destination.h"

#include "platform/ansi.h"

#include <climits>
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
