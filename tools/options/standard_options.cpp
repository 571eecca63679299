/*
 * Walks the arguments from left to right and stops at the first one that asks for help or the
 * version, or that must be refused. The printing helpers return the exit status, which the walk
 * passes straight back to its caller. The accepted options' values are checked for presence but
 * not stored, so the program has to read them itself.
 */
#include "tools/options/standard_options.h"

#include "vexilo_project.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace vexopt {

namespace {

const Option kHelp{"--help", "", "show this help and exit"};
const Option kVersion{"--version", "", "show the version and exit"};

std::string Spelling(const Option& o) {
    std::string s = o.name;
    // An empty value string marks an option that takes no value; the pointer itself must not be
    // null.
    if (*o.value)
        s += std::string(" ") + o.value;
    return s;
}

int Refuse(const Command& command, const std::string& what) {
    std::fprintf(stderr, "%s: %s; %s --help lists the options\n", command.name, what.c_str(),
                 command.name);
    return 2;
}

// Prints an answer on standard output; a full disk or a closed pipe there is
// a failure, not an answer.
int Answer(const Command& command, const std::string& text) {
    // Output is buffered, so a write error may show up only at the flush.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output\n", command.name);
        return 1;
    }
    return 0;
}

} // namespace

std::string HelpText(const Command& command) {
    std::string text = std::string("Usage: ") + command.name;
    for (const Option& o : command.options)
        text += " [" + Spelling(o) + "]";
    if (*command.synopsis)
        text += std::string(" ") + command.synopsis;
    text += std::string("\n") + command.summary + "\n\nOptions:\n";

    std::vector<const Option*> all;
    for (const Option& o : command.options)
        all.push_back(&o);
    all.push_back(&kHelp);
    all.push_back(&kVersion);
    // The widest spelling sets the column: with "--profile-dir DIR" (17 characters) as the widest,
    // "--help" (6) gets 13 spaces before its meaning.
    std::size_t width = 0;
    for (const Option* o : all)
        width = std::max(width, Spelling(*o).size());
    for (const Option* o : all) {
        std::string spelling = Spelling(*o);
        text += "  " + spelling + std::string(width - spelling.size() + 2, ' ') + o->meaning + "\n";
    }
    return text;
}

int AnswerStandardOptions(int argc, char** argv, const Command& command) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == kHelp.name)
            return Answer(command, HelpText(command));
        if (a == kVersion.name)
            return Answer(command,
                          std::string(command.name) + " (Vexilo) " + VEXILO_VERSION + "\n");
        if (a.size() < 2 || a[0] != '-')
            return Refuse(command, "unexpected argument '" + std::string(a) + "'");
        std::string_view name = a.substr(0, a.find('='));
        const Option* known = nullptr;
        // The exact forms were answered above, so a match here is one like "--help=x", refused for
        // its value instead of as unknown.
        for (const Option* o : {&kHelp, &kVersion})
            if (name == o->name)
                known = o;
        for (const Option& o : command.options)
            if (name == o.name)
                known = &o;
        if (!known)
            return Refuse(command, "unknown option '" + std::string(name) + "'");
        bool joined = name.size() < a.size();
        if (!*known->value && joined)
            return Refuse(command, "option '" + std::string(name) + "' takes no value");
        // The increment steps over a separate value, so even "--help" there counts as the value.
        // "--name=" passes with an empty one.
        if (*known->value && !joined && ++i >= argc)
            return Refuse(command,
                          "option '" + std::string(name) + "' needs a value, " + known->value);
    }
    return -1;
}

} // namespace vexopt
