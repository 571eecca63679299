/*
 * Writes a file through a temporary neighbour and reports failure by returning a path.
 */
#include "tools/codegen/replace_file.h"

#include <cstdio>
#include <fstream>

std::optional<std::string> ReplaceFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test, because buffered text may fail to reach the disk only now.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return temp;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return path;
    }
    return std::nullopt;
}
