// The destination directory on Windows: a full path on a drive or a share.
#include "tools/setup/destination.h"

#include "platform/ansi.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::size_t kPathMax = 32767 - 12; // (the long form of a path, with room for a name)

// Control characters, and those no name of Windows' file systems may hold
// (a drive's ":" aside).
bool HasForbiddenCharacter(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' ||
            c == '*')
            return true;
        if (c == ':' && i != 1)
            return true;
    }
    return false;
}

// The names of the devices, which stand for the device in every directory
// (Windows' own /dev): CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with
// or without an extension.
bool IsDeviceName(const fs::path& part) {
    std::string stem = part.stem().string();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.'))
        stem.pop_back();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

std::optional<fs::path> DestinationPath(const std::string& ansiText, const fs::path& home) {
    std::string text = AnsiToUtf8(ansiText);
    if (text.empty())
        return std::nullopt;
    fs::path path;
    if (text == "~")
        path = home;
    else if (text.rfind("~/", 0) == 0 || text.rfind("~\\", 0) == 0)
        path = home / fs::u8path(text.substr(2));
    else if (HasForbiddenCharacter(text))
        return std::nullopt;
    else
        path = fs::u8path(text);
    // A drive's full path (C:\...) or a share's (\\server\share\...).
    if (!path.is_absolute() || !path.has_root_name())
        return std::nullopt;
    path = path.lexically_normal();
    if (path.native().size() > kPathMax)
        return std::nullopt;
    for (const fs::path& part : path.relative_path())
        if (part.native().size() > kNameMax || IsDeviceName(part))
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
    // "C:\a\b\" names the directory C:\a\b.
    if (path.has_relative_path() && !path.has_filename())
        path = path.parent_path();
    // Not the root directory of a drive or share, by its name or through a
    // link.
    if (!path.has_relative_path())
        return std::nullopt;
    fs::path existing = ExistingAncestor(path);
    std::error_code ec;
    fs::path real = fs::canonical(existing, ec);
    if (ec || (existing == path && !real.has_relative_path()))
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
    std::error_code ec;
    fs::space_info info = fs::space(dir, ec);
    if (ec)
        return std::nullopt;
    return info.available;
}

} // namespace vexsetup
