// Runs the driver scripts of tests/drive through vexilo-drive and checks
// their expectations. A script is a vexilo-drive script (the driver ignores
// every line that starts with "#"), with these lines added:
//
//   #> KEY JSON       the last `print` or `control` output has KEY = JSON;
//                     KEY may index an array: status[3], vars[0]
//   #> KEY ~NUMBER    KEY holds a number text within 1e-15 (relative) of NUMBER
//   #! exit N         the driver exits with N (default 0)
//   #! stderr TEXT    standard error contains TEXT
//   #! file NAME TEXT the profile directory's file NAME contains TEXT
//   #! nofile NAME TEXT   ... does not contain TEXT
//   #! restart        ends one run of the driver and starts the next, with
//                     the same profile directory
//   #! ini TEXT       a line of vexilo.ini written before the next run
//                     starts (the first #! ini of a run replaces the file)
//
// In the script's commands @PROGRAMS@ stands for the absolute directory of
// the program fixtures (tests/drive/programs) and @PROFILE@ for the run's
// profile directory: `open @PROGRAMS@/loop.txt`.
//
// Every script starts with a fresh, empty profile directory.
//
// Every script runs on the in-memory screen and, where the Qt screen is
// built, on the Qt screen (vexilo-drive --screen qt) under a private Xvfb
// of the test process (or Qt's offscreen platform where no X server
// starts). There its expectations must hold too, and each run must write
// what the in-memory screen's run writes, byte for byte.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Expect {
    int line;
    std::string key;
    std::string value;
};

struct Check {
    int line;
    std::string kind; // stderr, file, nofile
    std::string arg, text;
};

struct ScriptRun {
    std::string input;
    std::vector<std::vector<Expect>> outputs; // per output-producing command
    std::vector<Check> checks;
    std::vector<std::string> ini;
    int exitCode = 0;
};

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool ProducesOutput(const std::string& line) {
    std::istringstream in(line);
    std::string verb, n, inner;
    in >> verb;
    if (verb == "during") {
        in >> n >> inner;
        verb = inner;
    }
    return verb == "print" || verb == "control";
}

std::vector<ScriptRun> Parse(const fs::path& file) {
    std::ifstream in(file);
    std::vector<ScriptRun> runs(1);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        std::string t = Trim(line);
        ScriptRun& run = runs.back();
        if (t.rfind("#>", 0) == 0) {
            std::string rest = Trim(t.substr(2));
            std::size_t sp = rest.find(' ');
            Expect e{no, rest.substr(0, sp), sp == std::string::npos ? "" : Trim(rest.substr(sp))};
            if (run.outputs.empty())
                ADD_FAILURE() << file << ":" << no << ": expectation before any print";
            else
                run.outputs.back().push_back(e);
            continue;
        }
        if (t.rfind("#!", 0) == 0) {
            std::istringstream d(t.substr(2));
            std::string kind;
            d >> kind;
            std::string rest;
            std::getline(d, rest);
            rest = Trim(rest);
            if (kind == "restart") {
                runs.emplace_back();
            } else if (kind == "exit") {
                run.exitCode = std::atoi(rest.c_str());
            } else if (kind == "ini") {
                run.ini.push_back(rest);
            } else if (kind == "stderr") {
                run.checks.push_back({no, kind, "", rest});
            } else if (kind == "file" || kind == "nofile") {
                std::size_t sp = rest.find(' ');
                run.checks.push_back({no, kind, rest.substr(0, sp),
                                      sp == std::string::npos ? "" : Trim(rest.substr(sp))});
            } else {
                ADD_FAILURE() << file << ":" << no << ": unknown directive " << kind;
            }
            continue;
        }
        run.input += line + "\n";
        if (!t.empty() && t[0] != '#' && ProducesOutput(t))
            run.outputs.emplace_back();
    }
    return runs;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// @PROGRAMS@ becomes the absolute directory of the program fixtures
// (tests/drive/programs), @PROFILE@ the run's profile directory.
std::string Substitute(std::string text, const fs::path& profile) {
    const std::pair<std::string, std::string> names[] = {
        {"@PROGRAMS@", (fs::path(VEXILO_DRIVE_SCRIPTS) / "programs").string()},
        {"@PROFILE@", profile.string()}};
    for (const auto& [name, value] : names)
        for (std::size_t p = text.find(name); p != std::string::npos;
             p = text.find(name, p + value.size()))
            text.replace(p, name.size(), value);
    return text;
}

// KEY or KEY[N] of a JSON object.
const json* Lookup(const json& obj, const std::string& key) {
    std::string name = key;
    int index = -1;
    std::size_t b = key.find('[');
    if (b != std::string::npos) {
        name = key.substr(0, b);
        index = std::atoi(key.c_str() + b + 1);
    }
    if (!obj.is_object() || !obj.contains(name))
        return nullptr;
    const json& v = obj.at(name);
    if (index < 0)
        return &v;
    if (!v.is_array() || index >= static_cast<int>(v.size()))
        return nullptr;
    return &v.at(static_cast<std::size_t>(index));
}

// The X server of this test process for the runs on the Qt screen: a
// private Xvfb, which picks a free display itself (-displayfd). Where none
// starts, the Qt screen runs on Qt's offscreen platform.
class PrivateXServer {
  public:
    static PrivateXServer& Get() {
        static PrivateXServer server;
        return server;
    }
    // The display (":N"), or empty when there is no X server.
    const std::string& Display() const { return display_; }

    ~PrivateXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

  private:
    PrivateXServer() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            return;
        }
        // The display number arrives as a line once the server listens.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            display_ = ":" + number;
        else
            std::cerr << "Xvfb did not start: the Qt screen runs on the offscreen platform\n";
    }

    pid_t pid_ = -1;
    std::string display_;
};

// The environment of a run on the Qt screen: the platform the desktop
// program chooses for the private X server, or the offscreen platform; a
// runtime directory of its own; none of the desktop's Qt settings.
std::string QtEnvironment(const fs::path& runtimeDir) {
    std::string unset = "env -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS "
                        "-u QT_FONT_DPI -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME ";
    std::string set = "XDG_RUNTIME_DIR='" + runtimeDir.string() + "' ";
    const std::string& display = PrivateXServer::Get().Display();
    if (display.empty())
        return unset + "-u DISPLAY " + set + "QT_QPA_PLATFORM=offscreen ";
    return unset + "-u QT_QPA_PLATFORM " + set + "DISPLAY=" + display + " ";
}

struct Param {
    std::string screen; // memory or qt
    std::string script;
};
void PrintTo(const Param& p, std::ostream* os) {
    *os << p.script << " on the " << p.screen << " screen";
}

// What one run of the driver wrote.
struct RunOutput {
    std::string out;
    std::vector<std::string> errors; // the lines of standard error that start with "error:"
};

// Runs the script's runs on a screen, checks the expectations when check is
// set, and gives what each run wrote.
std::vector<RunOutput> RunScript(const fs::path& script, std::vector<ScriptRun>& runs,
                                 const std::string& screen, const fs::path& dir, bool check) {
    std::vector<RunOutput> outputs;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path runtime = dir.string() + "-runtime";
    std::string env;
    if (screen == "qt") {
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        env = QtEnvironment(runtime);
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        ScriptRun& run = runs[r];
        if (!run.ini.empty()) {
            std::ofstream ini(dir / "vexilo.ini", std::ios::binary | std::ios::trunc);
            for (auto& l : run.ini)
                ini << l << "\n";
        }
        fs::path in = dir / "input.txt", out = dir / "stdout.txt", err = dir / "stderr.txt";
        {
            std::ofstream f(in, std::ios::binary);
            f << Substitute(run.input, dir);
        }
        std::string cmd = env + "'" + VEXILO_DRIVE + "' --screen " + screen + " --profile-dir '" +
                          dir.string() + "' < '" + in.string() + "' > '" + out.string() + "' 2> '" +
                          err.string() + "'";
        int status = std::system(cmd.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::string errText = ReadFile(err);
        RunOutput output{ReadFile(out), {}};
        {
            std::istringstream e(errText);
            for (std::string l; std::getline(e, l);)
                if (l.rfind("error:", 0) == 0)
                    output.errors.push_back(l);
        }
        outputs.push_back(output);
        if (!check)
            continue;
        EXPECT_EQ(code, run.exitCode) << "run " << r + 1 << " of " << script << "\n" << errText;
        std::vector<std::string> lines;
        {
            std::istringstream o(output.out);
            for (std::string l; std::getline(o, l);)
                lines.push_back(l);
        }
        EXPECT_EQ(lines.size(), run.outputs.size())
            << "outputs of run " << r + 1 << " of " << script << "\n"
            << errText;
        if (lines.size() != run.outputs.size())
            continue;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            json got = json::parse(lines[i], nullptr, false);
            EXPECT_FALSE(got.is_discarded()) << "not JSON: " << lines[i];
            if (got.is_discarded())
                continue;
            for (const Expect& e : run.outputs[i]) {
                const json* v = Lookup(got, e.key);
                if (!v) {
                    ADD_FAILURE_AT(script.c_str(), e.line)
                        << "no key " << e.key << " in " << lines[i];
                    continue;
                }
                if (!e.value.empty() && e.value[0] == '~') {
                    long double want = std::strtold(e.value.c_str() + 1, nullptr);
                    long double have = v->is_string()
                                           ? std::strtold(v->get<std::string>().c_str(), nullptr)
                                           : v->get<double>();
                    long double tol = 1e-15L * std::max<long double>(1.0L, std::fabs(want));
                    EXPECT_LE(std::fabs(have - want), tol)
                        << script.string() << ":" << e.line << ": " << e.key << " is " << v->dump();
                    continue;
                }
                json want = json::parse(e.value, nullptr, false);
                if (want.is_discarded()) {
                    ADD_FAILURE_AT(script.c_str(), e.line)
                        << "expected value is not JSON: " << e.value;
                    continue;
                }
                EXPECT_EQ(*v, want) << script.string() << ":" << e.line << ": " << e.key;
            }
        }
        for (const Check& c : run.checks) {
            if (c.kind == "stderr") {
                EXPECT_NE(errText.find(c.text), std::string::npos)
                    << script.string() << ":" << c.line << ": stderr lacks " << c.text << "\n"
                    << errText;
            } else {
                std::string content = ReadFile(dir / c.arg);
                bool has = content.find(c.text) != std::string::npos;
                EXPECT_EQ(has, c.kind == "file")
                    << script.string() << ":" << c.line << ": " << c.arg
                    << (c.kind == "file" ? " lacks " : " has ") << c.text << "\n"
                    << content;
            }
        }
    }
    fs::remove_all(runtime);
    return outputs;
}

class DriveScript : public ::testing::TestWithParam<Param> {};

// On the in-memory screen the script's expectations hold. On the Qt screen
// they hold too, and every run writes what it writes on the in-memory
// screen, byte for byte: its outputs and its error lines.
TEST_P(DriveScript, Expectations) {
    const Param& param = GetParam();
    fs::path script = fs::path(VEXILO_DRIVE_SCRIPTS) / (param.script + ".drive");
    std::vector<ScriptRun> runs = Parse(script);
    fs::path dir = fs::temp_directory_path() / ("vexilo-drive-" + param.script + "-" +
                                                param.screen + "-" + std::to_string(::getpid()));
    if (param.screen == "memory") {
        RunScript(script, runs, "memory", dir, true);
    } else {
        std::vector<RunOutput> memory = RunScript(script, runs, "memory", dir, false);
        std::vector<RunOutput> qt = RunScript(script, runs, "qt", dir, true);
        for (std::size_t r = 0; r < runs.size(); ++r) {
            EXPECT_EQ(qt[r].out, memory[r].out)
                << "run " << r + 1 << " of " << script << " on the Qt screen";
            EXPECT_EQ(qt[r].errors, memory[r].errors)
                << "run " << r + 1 << " of " << script << " on the Qt screen";
        }
    }
    fs::remove_all(dir);
}

std::vector<Param> Scripts(const std::string& screen) {
    std::vector<Param> params;
    for (auto& e : fs::directory_iterator(VEXILO_DRIVE_SCRIPTS))
        if (e.path().extension() == ".drive")
            params.push_back({screen, e.path().stem().string()});
    std::sort(params.begin(), params.end(),
              [](const Param& a, const Param& b) { return a.script < b.script; });
    return params;
}

std::string ParamName(const ::testing::TestParamInfo<Param>& param) {
    std::string n = param.param.script;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Scripts, DriveScript, ::testing::ValuesIn(Scripts("memory")), ParamName);
#ifdef VEXILO_DRIVE_QT
INSTANTIATE_TEST_SUITE_P(QtScreen, DriveScript, ::testing::ValuesIn(Scripts("qt")), ParamName);
#endif

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
