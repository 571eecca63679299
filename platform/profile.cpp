#include "platform/profile.h"

#include <cstdlib>

namespace {
std::string g_dir;
}

void SetProfileDirectory(const std::string& dir) { g_dir = dir; }

std::string ProfileDirectory() {
    if (!g_dir.empty())
        return g_dir;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/vexilo";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/vexilo";
}

std::string ProfilePath(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (!name.empty() && name[0] == '/')
        return name;
    return ProfileDirectory() + "/" + name;
}
