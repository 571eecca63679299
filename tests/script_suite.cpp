/*
 * Turns a script into runs of a command-line driver and checks what each run wrote. ParseScript
 * cuts the text into Run records holding the driver's input, the expectations grouped by report,
 * and the checks on files and standard error. RunShell feeds input to a program and captures an
 * Output, which CheckRun sets against a Run. Line i of standard output belongs to expectation
 * group i; nothing but this order links them, so Suite::reports must name exactly the commands
 * that print a line. Mismatches are recorded as non-fatal Google Test failures, so later checks
 * still run.
 */
#include "tests/script_suite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace scriptsuite {

namespace {

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    // Text of blanks alone has to leave here, because substr throws when it starts at npos.
    if (a == std::string::npos)
        return "";
    // The length runs from the first kept character to the last: in "  ab " these are 2 and 3, so
    // 3 - 2 + 1 = 2 characters remain.
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The first word and the rest; a first word in double quotes may hold blanks.
std::pair<std::string, std::string> Split(const std::string& s) {
    if (!s.empty() && s[0] == '"') {
        std::size_t close = s.find('"', 1);
        // Without a closing quote the text falls through to the split at a blank, and the quote
        // stays part of the word.
        if (close != std::string::npos)
            return {s.substr(1, close - 1), Trim(s.substr(close + 1))};
    }
    std::size_t sp = s.find(' ');
    if (sp == std::string::npos)
        return {s, ""};
    return {s.substr(0, sp), Trim(s.substr(sp))};
}

bool Contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Whether a command line writes a report.
bool Reports(const Suite& suite, const std::string& line) {
    std::istringstream in(line);
    std::string verb, count;
    in >> verb;
    // For "during 3 save" count takes "3" and verb becomes "save", the command that decides.
    if (verb == "during")
        in >> count >> verb;
    return Contains(suite.reports, verb);
}

} // namespace

std::vector<std::string> ScriptNames(const Suite& suite) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(suite.scripts))
        if (e.path().extension() == suite.extension)
            names.push_back(e.path().stem().string());
    // A directory iterator gives its entries in no particular order; sorting keeps the order of
    // the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TestName(std::string name) {
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold for bytes above 127.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::vector<Run> ParseScript(const Suite& suite, const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << "cannot read " << file;
    // There is one run from the start, so runs.back() is valid on the first line, and a script
    // without "restart" yields a single run.
    std::vector<Run> runs(1);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        std::string t = Trim(line);
        // Taken afresh for each line, because emplace_back on "restart" may move the vector's
        // elements and leave an older reference dangling.
        Run& run = runs.back();
        if (t.rfind("#>", 0) == 0) {
            auto [key, value] = Split(Trim(t.substr(2)));
            // An expectation belongs to the report last seen, so it has to stand below the command
            // that writes that report.
            if (run.outputs.empty())
                ADD_FAILURE() << file << ":" << no << ": expectation before any report";
            else
                run.outputs.back().push_back({no, key, value});
            continue;
        }
        if (t.rfind("#!", 0) == 0) {
            auto [kind, rest] = Split(Trim(t.substr(2)));
            auto [arg, text] = Split(rest);
            Directive d{no, kind, rest, arg, text};
            if (kind == "restart")
                runs.emplace_back();
            else if (kind == "exit")
                run.exitCode = std::atoi(rest.c_str());
            else if (kind == "stderr" || kind == "file" || kind == "nofile")
                run.checks.push_back(d);
            else if (Contains(suite.settings, kind))
                run.settings.push_back(d);
            else
                ADD_FAILURE() << file << ":" << no << ": unknown directive " << kind;
            continue;
        }
        // The line goes in untrimmed, and blank lines and ordinary "#" comments go in too; just
        // the "#>" and "#!" lines are held back from the driver.
        run.input += line + "\n";
        // Each reporting command opens a group even if no expectation follows, because CheckRun
        // compares the number of groups with the number of output lines.
        if (!t.empty() && t[0] != '#' && Reports(suite, t))
            run.outputs.emplace_back();
    }
    return runs;
}

std::string Substitute(std::string text, const Names& names) {
    // Names are replaced in list order, so a name that begins another must come after it: with
    // "$A" first, "$AB" would become the value of "$A" followed by "B". The search resumes behind
    // the inserted value, so a value that contains its own name does not loop for ever.
    for (const auto& [name, value] : names)
        for (std::size_t p = text.find(name); p != std::string::npos;
             p = text.find(name, p + value.size()))
            text.replace(p, name.size(), value);
    return text;
}

// A file that cannot be opened reads as empty text; callers to whom absence matters must test for
// it themselves.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string ShellWord(const std::string& word) {
    std::string o = "'";
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
    // added and the word reopened: it's becomes 'it'\''s'.
    for (char c : word)
        o += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return o + "'";
}

Output RunShell(const std::string& commandLine, const std::string& input, const fs::path& dir) {
    fs::path in = dir / "stdin.txt", out = dir / "stdout.txt", err = dir / "stderr.txt";
    {
        // The inner block closes the stream, which flushes the input to disk before the shell
        // opens the file.
        std::ofstream f(in, std::ios::binary);
        f << input;
    }
    // commandLine is not quoted, so it may hold several words or shell syntax. The redirections
    // bind to its last command: of "a; b", b alone would be redirected.
    std::string cmd = commandLine + " < " + ShellWord(in.string()) + " > " +
                      ShellWord(out.string()) + " 2> " + ShellWord(err.string());
    int status = std::system(cmd.c_str());
    Output output;
    // An exit with 3 gives 3, and an end by signal 9 gives 128 + 9 = 137, the number a shell also
    // reports for a child that was killed.
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    output.out = ReadFile(out);
    output.err = ReadFile(err);
    std::error_code ec;
    for (const fs::path& p : {in, out, err})
        fs::remove(p, ec);
    return output;
}

namespace {

// The number of a name, or nullptr.
const long* Named(const NumberNames& names, const std::string& name) {
    for (const auto& [n, value] : names)
        if (n == name)
            return &value;
    return nullptr;
}

// An index as written: a number, or a name of the array's indices.
bool IndexOf(const std::string& text, const std::string& array, const IndexNames& indexNames,
             std::size_t& index) {
    // Digits alone are an index; everything else, "-1" and empty text included, is looked up as a
    // name.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        index = std::stoul(text);
        return true;
    }
    for (const auto& [key, names] : indexNames)
        if (key == array)
            if (const long* n = Named(names, text)) {
                index = static_cast<std::size_t>(*n);
                return true;
            }
    return false;
}

} // namespace

const json* Find(const json& value, const std::string& path, const IndexNames& indexNames) {
    const json* v = &value;
    std::size_t p = 0;
    // The last key passed, which selects the index names. It stays set over consecutive brackets,
    // so in a[1][x] the name x is still looked up under "a".
    std::string array;
    while (p < path.size()) {
        std::size_t end = path.find_first_of(".[", p);
        std::string name = path.substr(p, end == std::string::npos ? std::string::npos : end - p);
        // The name is empty when a bracket comes first or directly follows another one; then there
        // is no key to descend into.
        if (!name.empty()) {
            if (!v->is_object() || !v->contains(name))
                return nullptr;
            v = &v->at(name);
            array = name;
        }
        if (end == std::string::npos)
            break;
        if (path[end] == '[') {
            std::size_t close = path.find(']', end);
            std::size_t index = 0;
            if (close == std::string::npos ||
                !IndexOf(path.substr(end + 1, close - end - 1), array, indexNames, index))
                return nullptr;
            if (!v->is_array() || index >= v->size())
                return nullptr;
            v = &v->at(index);
            p = close + 1;
            // The dot after a bracket is skipped here: in status[3].x the walk goes from "status"
            // to element 3 and then to "x".
            if (p < path.size() && path[p] == '.')
                ++p;
        } else {
            p = end + 1;
        }
    }
    return v;
}

namespace {

void CheckReport(const Suite& suite, const fs::path& script, const std::string& line,
                 const std::vector<Expect>& expects, const Names& names) {
    // With exceptions off, a bad line comes back as a discarded value and not as a throw.
    json got = json::parse(line, nullptr, false);
    EXPECT_FALSE(got.is_discarded()) << "not JSON: " << line;
    if (got.is_discarded())
        return;
    static const json null;
    for (const Expect& e : expects) {
        const json* v = Find(got, e.key, suite.indexNames);
        if (!v && suite.missingKeysAreNull)
            v = &null;
        if (!v) {
            ADD_FAILURE_AT(script.c_str(), e.line) << "no key " << e.key << " in " << line;
            continue;
        }
        if (!e.value.empty() && e.value[0] == '~') {
            long double want = std::strtold(e.value.c_str() + 1, nullptr);
            long double have = v->is_string() ? std::strtold(v->get<std::string>().c_str(), nullptr)
                                              : v->get<double>();
            // The tolerance has a floor of 1e-15 for numbers below 1 in size and grows above it:
            // for 2000 it is 2e-12.
            long double tol = 1e-15L * std::max<long double>(1.0L, std::fabs(want));
            EXPECT_LE(std::fabs(have - want), tol)
                << script.string() << ":" << e.line << ": " << e.key << " is " << v->dump();
            continue;
        }
        json want = json::parse(Substitute(e.value, names), nullptr, false);
        // Names are tried after JSON has failed, so a name that is itself valid JSON, such as
        // true, would never be looked up.
        if (want.is_discarded())
            if (const long* n = Named(suite.valueNames, e.value))
                want = *n;
        if (want.is_discarded()) {
            ADD_FAILURE_AT(script.c_str(), e.line) << "expected value is not JSON: " << e.value;
            continue;
        }
        EXPECT_EQ(*v, want) << script.string() << ":" << e.line << ": " << e.key << " in " << line;
    }
}

void CheckFiles(const fs::path& script, const Directive& c, const Output& output,
                const fs::path& dir, const Names& names) {
    std::string text = Substitute(c.text, names);
    fs::path p = dir / c.arg;
    if (c.kind == "stderr") {
        text = Substitute(c.rest, names);
        EXPECT_NE(output.err.find(text), std::string::npos)
            << script.string() << ":" << c.line << ": stderr lacks " << text << "\n"
            << output.err;
    } else if (c.kind == "file") {
        // Asked separately because a missing file reads as empty text, in which an empty expected
        // text would be found.
        if (!fs::exists(p)) {
            ADD_FAILURE_AT(script.c_str(), c.line) << "no " << c.arg;
            return;
        }
        std::string content = ReadFile(p);
        EXPECT_NE(content.find(text), std::string::npos)
            << script.string() << ":" << c.line << ": " << c.arg << " lacks " << text << "\n"
            << content;
    } else if (text.empty()) {
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // something there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(p)))
            << script.string() << ":" << c.line << ": " << c.arg << " exists";
    } else {
        std::string content = ReadFile(p);
        EXPECT_EQ(content.find(text), std::string::npos)
            << script.string() << ":" << c.line << ": " << c.arg << " has " << text << "\n"
            << content;
    }
}

} // namespace

void CheckRun(const Suite& suite, const fs::path& script, const std::string& what, const Run& run,
              const Output& output, const fs::path& dir, const Names& names) {
    EXPECT_EQ(output.status, run.exitCode) << what << "\n" << output.err;
    std::vector<std::string> lines;
    {
        std::istringstream o(output.out);
        for (std::string l; std::getline(o, l);)
            lines.push_back(l);
    }
    EXPECT_EQ(lines.size(), run.outputs.size()) << "reports of " << what << "\n" << output.err;
    // Lines are paired with groups by position; after one lost or extra line each later pair would
    // be wrong, so a differing count is reported alone.
    if (lines.size() == run.outputs.size())
        for (std::size_t i = 0; i < lines.size(); ++i)
            CheckReport(suite, script, lines[i], run.outputs[i], names);
    for (const Directive& c : run.checks)
        CheckFiles(script, c, output, dir, names);
}

} // namespace scriptsuite
