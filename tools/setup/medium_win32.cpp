// The medium of an installation on Windows: the unpacked folder of the
// Windows programs (vexilo-VERSION-windows.zip).
#include "tools/setup/install_files.h"

#include <system_error>

namespace fs = std::filesystem;

namespace vexsetup {

// vexilo.exe and vexilo-drive.exe, the DLLs they load (GCC's quad-precision
// library and the support libraries it needs) and the icon vexilo.ico, all
// needed; then README.txt and LICENSE.txt where they are.
std::optional<Medium> ReadMedium(const fs::path& root, std::string& error) {
    Medium m;
    std::error_code ec;
    for (const char* needed : {"vexilo.exe", "vexilo-drive.exe", "libquadmath-0.dll",
                               "libgcc_s_seh-1.dll", "libwinpthread-1.dll", "vexilo.ico"}) {
        fs::path source = root / needed;
        fs::path ext = fs::path(needed).extension();
        if (!fs::is_regular_file(source, ec)) {
            error = source.string() + ": " +
                    (ext == ".ico"   ? "the icon is missing"
                     : ext == ".dll" ? "a library of the program is missing"
                                     : "the program is missing");
            return std::nullopt;
        }
        m.files.push_back(MediumFile{source, needed, ext == ".exe" || ext == ".dll"});
    }
    for (const char* optional : {"README.txt", "LICENSE.txt"})
        if (fs::is_regular_file(root / optional, ec))
            m.files.push_back(MediumFile{root / optional, optional, false});
    for (const MediumFile& f : m.files) {
        std::uintmax_t size = fs::file_size(f.source, ec);
        if (ec) {
            error = f.source.string() + ": " + ec.message();
            return std::nullopt;
        }
        m.bytes += size;
    }
    return m;
}

} // namespace vexsetup
