// Runs the scripts of tests/setup/scripts through vexilo-setup-drive and
// checks their expectations. A script is a driver script (the driver skips
// every line that starts with "#"), with these lines added:
//
//   #> KEY JSON        the last output (print, control, template, icon,
//                      bitmap) has KEY = JSON;
//                      KEY is a path: symbols.DLGEVENT, selection[0]; a
//                      missing key is null
//   #! mode install    runs the installer (the default: --dialogs)
//   #! args ARGS       more arguments for the driver
//   #! exit N          the driver exits with N (default 0)
//   #! stderr TEXT     standard error contains TEXT
//   #! mkfile REL TEXT a file made before the run, with TEXT in it (REL may
//                      be written in double quotes, for blanks)
//   #! file REL TEXT   after the run, file REL exists and contains TEXT
//   #! nofile REL      after the run, nothing is at REL
//
// Every script runs in a fresh temporary tree with home/ in it (HOME); the
// desktop entries go to data/ (XDG_DATA_HOME). REL is relative to the tree,
// and "$TMP" anywhere becomes the tree's path.
#include "setup_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;
using setuptest::At;
using setuptest::RunDriver;
using setuptest::TempTree;

namespace {

struct Expect {
    int line;
    std::string key, value;
};

struct Check {
    int line;
    std::string kind, arg, text;
};

struct Script {
    std::string input;
    std::vector<std::vector<Expect>> outputs;
    std::vector<Check> checks;
    std::vector<std::string> args;
    bool install = false;
    int exitCode = 0;
};

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The first word and the rest; a first word in double quotes may hold blanks.
std::pair<std::string, std::string> Split(const std::string& s) {
    if (!s.empty() && s[0] == '"') {
        std::size_t close = s.find('"', 1);
        if (close != std::string::npos)
            return {s.substr(1, close - 1), Trim(s.substr(close + 1))};
    }
    std::size_t sp = s.find(' ');
    if (sp == std::string::npos)
        return {s, ""};
    return {s.substr(0, sp), Trim(s.substr(sp))};
}

Script Parse(const fs::path& file) {
    std::ifstream in(file);
    Script s;
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        std::string t = Trim(line);
        if (t.rfind("#>", 0) == 0) {
            auto [key, value] = Split(Trim(t.substr(2)));
            if (s.outputs.empty())
                ADD_FAILURE() << file << ":" << no << ": expectation before any print";
            else
                s.outputs.back().push_back({no, key, value});
            continue;
        }
        if (t.rfind("#!", 0) == 0) {
            auto [kind, rest] = Split(Trim(t.substr(2)));
            if (kind == "mode") {
                s.install = rest == "install";
            } else if (kind == "args") {
                std::istringstream a(rest);
                for (std::string w; a >> w;)
                    s.args.push_back(w);
            } else if (kind == "exit") {
                s.exitCode = std::atoi(rest.c_str());
            } else if (kind == "stderr") {
                s.checks.push_back({no, kind, "", rest});
            } else if (kind == "mkfile" || kind == "file" || kind == "nofile") {
                auto [rel, text] = Split(rest);
                s.checks.push_back({no, kind, rel, text});
            } else {
                ADD_FAILURE() << file << ":" << no << ": unknown directive " << kind;
            }
            continue;
        }
        s.input += line + "\n";
        std::string verb = Split(t).first;
        if (verb == "print" || verb == "control" || verb == "template" || verb == "icon" ||
            verb == "bitmap")
            s.outputs.emplace_back();
    }
    return s;
}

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

class SetupScript : public ::testing::TestWithParam<std::string> {};

TEST_P(SetupScript, Expectations) {
    fs::path file = fs::path(VEXILO_SETUP_SCRIPTS) / (GetParam() + ".setup");
    Script s = Parse(file);
    TempTree tree(GetParam());
    for (const Check& c : s.checks)
        if (c.kind == "mkfile") {
            fs::create_directories((tree.path() / c.arg).parent_path());
            std::ofstream(tree.path() / c.arg) << c.text;
        }

    setuptest::DriverRun run = RunDriver(s.input, !s.install, tree, s.args);
    EXPECT_EQ(run.status, s.exitCode) << file << "\n" << run.err;
    ASSERT_EQ(run.outputs.size(), s.outputs.size()) << file << "\n" << run.err;
    for (std::size_t i = 0; i < run.outputs.size(); ++i) {
        const json& got = run.outputs[i];
        ASSERT_FALSE(got.is_discarded()) << file << ": output " << i + 1 << " is not JSON";
        for (const Expect& e : s.outputs[i]) {
            json want = json::parse(Substitute(e.value, tree.path()), nullptr, false);
            if (want.is_discarded()) {
                ADD_FAILURE_AT(file.c_str(), e.line) << "expected value is not JSON: " << e.value;
                continue;
            }
            EXPECT_EQ(At(got, e.key), want)
                << file.string() << ":" << e.line << ": " << e.key << " in " << got.dump();
        }
    }
    for (const Check& c : s.checks) {
        fs::path p = tree.path() / c.arg;
        if (c.kind == "stderr") {
            EXPECT_NE(run.err.find(Substitute(c.text, tree.path())), std::string::npos)
                << file.string() << ":" << c.line << ": stderr lacks " << c.text << "\n"
                << run.err;
        } else if (c.kind == "file") {
            ASSERT_TRUE(fs::exists(p)) << file.string() << ":" << c.line << ": no " << c.arg;
            std::string content = ReadFile(p);
            EXPECT_NE(content.find(Substitute(c.text, tree.path())), std::string::npos)
                << file.string() << ":" << c.line << ": " << c.arg << " lacks " << c.text << "\n"
                << content;
        } else if (c.kind == "nofile") {
            EXPECT_FALSE(fs::exists(fs::symlink_status(p)))
                << file.string() << ":" << c.line << ": " << c.arg << " exists";
        }
    }
}

std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(VEXILO_SETUP_SCRIPTS))
        if (e.path().extension() == ".setup")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scripts, SetupScript, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string n = param.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

} // namespace
