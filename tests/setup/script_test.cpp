// Runs the scripts of tests/setup/scripts through vexilo-setup-drive and
// checks their expectations (tests/script_suite.h; a key that a report
// lacks is null), with these lines of their own:
//
//   #! mode install    runs the installer (the default: --dialogs)
//   #! args ARGS       more arguments for the driver
//   #! mkfile REL TEXT a file made before the run, with TEXT in it (a JSON
//                      string for a text of more than one line)
//
// Every script runs in a fresh temporary tree with home/ in it (HOME); the
// desktop entries go to data/ (XDG_DATA_HOME). A run's directory is the
// tree, and "$TMP" anywhere becomes the tree's path.
#include "setup_driver.h"
#include "tests/script_suite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using setuptest::TempTree;

namespace {

const scriptsuite::Suite& Suite() {
    static const scriptsuite::Suite suite{VEXILO_SETUP_SCRIPTS,
                                          ".setup",
                                          {"print", "control", "template", "icon", "bitmap"},
                                          {"mode", "args", "mkfile"},
                                          true,
                                          {},
                                          {}};
    return suite;
}

class SetupScript : public ::testing::TestWithParam<std::string> {};

TEST_P(SetupScript, Expectations) {
    fs::path file = fs::path(VEXILO_SETUP_SCRIPTS) / (GetParam() + Suite().extension);
    TempTree tree(GetParam());
    const scriptsuite::Names names = setuptest::NamesFor(tree);
    std::vector<scriptsuite::Run> runs = scriptsuite::ParseScript(Suite(), file);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const scriptsuite::Run& run = runs[r];
        bool dialogs = true;
        std::vector<std::string> args;
        for (const scriptsuite::Directive& d : run.settings) {
            if (d.kind == "mode") {
                dialogs = d.rest != "install";
                if (!dialogs && std::getenv("VEXILO_SETUP_DRIVE_WIN32"))
                    GTEST_SKIP() << "the installer's scripts check a Linux tree";
            } else if (d.kind == "args") {
                std::istringstream a(d.rest);
                for (std::string w; a >> w;)
                    args.push_back(w);
            } else if (d.kind == "mkfile") {
                fs::create_directories((tree.path() / d.arg).parent_path());
                std::string text = d.text;
                if (!text.empty() && text[0] == '"') {
                    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
                    ASSERT_TRUE(j.is_string()) << file.string() << ":" << d.line << ": " << text;
                    text = j.get<std::string>();
                }
                std::ofstream(tree.path() / d.arg) << text;
            }
        }
        scriptsuite::Output output =
            scriptsuite::RunShell(setuptest::DriverCommand(dialogs, tree, args),
                                  scriptsuite::Substitute(run.input, names), tree.path());
        scriptsuite::CheckRun(Suite(), file,
                              "run " + std::to_string(r + 1) + " of " + file.string(), run, output,
                              tree.path(), names);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, SetupScript,
                         ::testing::ValuesIn(scriptsuite::ScriptNames(Suite())),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return scriptsuite::TestName(param.param);
                         });

} // namespace
