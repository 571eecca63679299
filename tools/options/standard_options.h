// The command line every program of the calculator answers the same way:
// --help and --version on standard output (exit 0), an unknown option or a
// missing value as one line on standard error (exit 2). Nothing here opens a
// window or needs a display, so these answers come at once anywhere.
#pragma once

#include <span>
#include <string>

namespace vexopt {

// One option a program takes besides --help and --version, with its value.
struct Option {
    const char* name;    // "--profile-dir"
    const char* value;   // what follows it, as the help text names it ("DIR")
    const char* meaning; // one line for the help text
};

// What a program says of itself in its help text.
struct Command {
    const char* name;     // the program's name, "vexilo-drive"
    const char* synopsis; // what follows the options in the usage line ("< SCRIPT"), or ""
    const char* summary;  // one sentence on what it does
    std::span<const Option> options;
};

// The help text: the usage line, the summary and every option.
std::string HelpText(const Command& command);

// Looks at the arguments before the program does anything else. Returns 0
// after printing the help or the version, 2 after reporting an argument the
// program does not take (or an option without its value), and -1 when the
// program goes on (every argument is one of its options).
int AnswerStandardOptions(int argc, char** argv, const Command& command);

} // namespace vexopt
