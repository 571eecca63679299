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
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

class DriveScript : public ::testing::TestWithParam<std::string> {};

TEST_P(DriveScript, Expectations) {
    fs::path script = fs::path(VEXILO_DRIVE_SCRIPTS) / (GetParam() + ".drive");
    std::vector<ScriptRun> runs = Parse(script);
    fs::path dir = fs::temp_directory_path() /
                   ("vexilo-drive-" + GetParam() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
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
        std::string cmd = std::string("'") + VEXILO_DRIVE + "' --profile-dir '" + dir.string() +
                          "' < '" + in.string() + "' > '" + out.string() + "' 2> '" +
                          err.string() + "'";
        int status = std::system(cmd.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::string errText = ReadFile(err);
        EXPECT_EQ(code, run.exitCode) << "run " << r + 1 << " of " << script << "\n" << errText;
        std::vector<std::string> lines;
        {
            std::istringstream o(ReadFile(out));
            for (std::string l; std::getline(o, l);)
                lines.push_back(l);
        }
        ASSERT_EQ(lines.size(), run.outputs.size())
            << "outputs of run " << r + 1 << " of " << script << "\n" << errText;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            json got = json::parse(lines[i], nullptr, false);
            ASSERT_FALSE(got.is_discarded()) << "not JSON: " << lines[i];
            for (const Expect& e : run.outputs[i]) {
                const json* v = Lookup(got, e.key);
                if (!v) {
                    ADD_FAILURE_AT(script.c_str(), e.line) << "no key " << e.key << " in " << lines[i];
                    continue;
                }
                if (!e.value.empty() && e.value[0] == '~') {
                    long double want = std::strtold(e.value.c_str() + 1, nullptr);
                    long double have = v->is_string() ? std::strtold(v->get<std::string>().c_str(), nullptr)
                                                       : v->get<double>();
                    long double tol = 1e-15L * std::max<long double>(1.0L, std::fabs(want));
                    EXPECT_LE(std::fabs(have - want), tol)
                        << script.string() << ":" << e.line << ": " << e.key << " is " << v->dump();
                    continue;
                }
                json want = json::parse(e.value, nullptr, false);
                if (want.is_discarded()) {
                    ADD_FAILURE_AT(script.c_str(), e.line) << "expected value is not JSON: " << e.value;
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
    fs::remove_all(dir);
}

std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(VEXILO_DRIVE_SCRIPTS))
        if (e.path().extension() == ".drive")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scripts, DriveScript, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string n = param.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
