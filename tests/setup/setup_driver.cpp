#include "setup_driver.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace setuptest {

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Substitute(std::string text, const fs::path& tree) {
    const std::string name = "$TMP", value = tree.string();
    for (std::size_t p = text.find(name); p != std::string::npos;
         p = text.find(name, p + value.size()))
        text.replace(p, name.size(), value);
    return text;
}

// A word for the shell, in single quotes.
std::string Shell(const std::string& s) {
    std::string o = "'";
    for (char c : s)
        o += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return o + "'";
}

} // namespace

TempTree::TempTree(const std::string& name) {
    static int serial = 0;
    path_ = fs::temp_directory_path() / ("vexilo-setup-" + name + "-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(++serial));
    fs::remove_all(path_);
    fs::create_directories(path_ / "home");
}

TempTree::~TempTree() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

DriverRun RunDriver(const std::string& script, bool dialogs, const TempTree& tree,
                    const std::vector<std::string>& args) {
    fs::path dir = tree.path();
    fs::path in = dir / "script.txt", out = dir / "stdout.txt", err = dir / "stderr.txt";
    {
        std::ofstream f(in, std::ios::binary);
        f << Substitute(script, dir);
    }
    std::string cmd = "HOME=" + Shell((dir / "home").string()) +
                      " XDG_DATA_HOME=" + Shell((dir / "data").string()) + " LC_ALL=C ";
    // A checker that the driver runs under (valgrind), named by the test's
    // registration: words for the shell as they are.
    if (const char* wrapper = std::getenv("VEXILO_SETUP_DRIVE_WRAPPER"); wrapper && *wrapper)
        cmd += std::string(wrapper) + " ";
    cmd += Shell(VEXILO_SETUP_DRIVE) + (dialogs ? " --dialogs" : "");
    for (const std::string& a : args)
        cmd += " " + Shell(Substitute(a, dir));
    cmd += " < " + Shell(in.string()) + " > " + Shell(out.string()) + " 2> " + Shell(err.string());
    DriverRun run;
    int status = std::system(cmd.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.err = ReadFile(err);
    std::istringstream o(ReadFile(out));
    for (std::string line; std::getline(o, line);)
        run.outputs.push_back(json::parse(line, nullptr, false));
    fs::remove(in);
    fs::remove(out);
    fs::remove(err);
    return run;
}

json At(const json& obj, const std::string& path) {
    const json* v = &obj;
    std::size_t p = 0;
    while (p < path.size()) {
        std::size_t end = path.find_first_of(".[", p);
        std::string name = path.substr(p, end == std::string::npos ? std::string::npos : end - p);
        if (!name.empty()) {
            if (!v->is_object() || !v->contains(name))
                return nullptr;
            v = &v->at(name);
        }
        if (end == std::string::npos)
            break;
        if (path[end] == '[') {
            std::size_t close = path.find(']', end);
            std::size_t index = std::stoul(path.substr(end + 1, close - end - 1));
            if (!v->is_array() || index >= v->size())
                return nullptr;
            v = &v->at(index);
            p = close + 1;
            if (p < path.size() && path[p] == '.')
                ++p;
        } else {
            p = end + 1;
        }
    }
    return *v;
}

std::string Quoted(const std::string& text) {
    return json(text).dump();
}

} // namespace setuptest
