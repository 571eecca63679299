// The runner of a suite of driver scripts: the scripts of tests/drive
// (vexilo-drive) and of tests/setup/scripts (vexilo-setup-drive). A script
// is a driver script (the drivers skip every line that starts with "#"),
// with these lines added:
//
//   #> KEY JSON        the last report (one line of JSON that a command of
//                      the suite's `reports` wrote; `during N COMMAND` counts
//                      as COMMAND) has KEY = JSON. KEY is a path into it:
//                      symbols.DLGEVENT, status[3]; it may be written in
//                      double quotes. Where the suite names the indices of
//                      an array, an index may be a name (status[ctrl]);
//                      where it names numbers, JSON may be one of those
//                      names instead (hex for 210)
//   #> KEY ~NUMBER     KEY holds a number (or a number's text) within 1e-15
//                      (relative) of NUMBER
//   #! exit N          the driver exits with N (default 0)
//   #! stderr TEXT     standard error contains TEXT
//   #! file REL TEXT   after the run, file REL exists and contains TEXT
//   #! nofile REL      after the run, nothing is at REL
//   #! nofile REL TEXT after the run, file REL (if it is there) lacks TEXT
//   #! restart         ends one run of the driver and starts the next
//
// and the suite's own directives, which its runner carries out. REL is
// relative to the run's directory and may be written in double quotes (for
// blanks). The suite's names (such as "$TMP") become their values in the
// commands and in the expected texts.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace scriptsuite {

// Names that stand for numbers.
using NumberNames = std::vector<std::pair<std::string, long>>;
// The names of the indices of a report's arrays, by the arrays' keys.
using IndexNames = std::vector<std::pair<std::string, NumberNames>>;

// How a suite's scripts are read.
struct Suite {
    std::filesystem::path scripts;     // the directory that holds them
    std::string extension;             // of their file names: ".drive"
    std::vector<std::string> reports;  // the commands that write one line of JSON
    std::vector<std::string> settings; // the suite's own "#!" directives
    // An expected KEY that the report lacks is null (otherwise a failure).
    bool missingKeysAreNull = false;
    IndexNames indexNames;  // status[ctrl]
    NumberNames valueNames; // an expected value written as a name
};

struct Expect {
    int line;
    std::string key, value;
};

// A "#!" line after its kind: the whole text, and its first word (which
// may be in double quotes) and the text after that.
struct Directive {
    int line;
    std::string kind, rest, arg, text;
};

// One run of the driver.
struct Run {
    std::string input;                        // the script's commands
    std::vector<std::vector<Expect>> outputs; // for each report
    std::vector<Directive> checks;            // stderr, file, nofile
    std::vector<Directive> settings;          // the suite's own, in their order
    int exitCode = 0;
};

// The names of the suite's scripts (without the extension), sorted.
std::vector<std::string> ScriptNames(const Suite& suite);
// A script's name as a test name: every character but letters and digits
// becomes "_".
std::string TestName(std::string name);

// The runs of a script. A line the runner does not understand is a test
// failure.
std::vector<Run> ParseScript(const Suite& suite, const std::filesystem::path& file);

using Names = std::vector<std::pair<std::string, std::string>>;
// Each name in text becomes its value.
std::string Substitute(std::string text, const Names& names);

std::string ReadFile(const std::filesystem::path& path);
// A word for the shell, in single quotes.
std::string ShellWord(const std::string& word);

// What one run of a program wrote.
struct Output {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

// Runs a shell command line with input on its standard input. Its input and
// outputs pass through files in dir, which are removed afterwards.
Output RunShell(const std::string& commandLine, const std::string& input,
                const std::filesystem::path& dir);

// The value at a key path of a JSON value ("symbols.DLGEVENT",
// "selection[1]"), or nullptr when it is not there. An index may also be
// one of the names that indexNames gives the array's key.
const nlohmann::json* Find(const nlohmann::json& value, const std::string& path,
                           const IndexNames& indexNames = {});

// Checks what a run wrote against its expectations and checks, with the
// files relative to dir. `what` names the run in the failures.
void CheckRun(const Suite& suite, const std::filesystem::path& script, const std::string& what,
              const Run& run, const Output& output, const std::filesystem::path& dir,
              const Names& names);

} // namespace scriptsuite
