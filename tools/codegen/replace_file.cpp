/*
 * Puts generated text in place by way of a temporary file, so path keeps its old content until the
 * rename.
 */
#include "tools/codegen/replace_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

std::optional<std::string> ReplaceFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a write that fails late still shows in the test below.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return temp;
        }
    }
    // (std::filesystem's rename replaces an existing file on Windows too.)
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::remove(temp.c_str());
        return path;
    }
    return std::nullopt;
}
