/*
 * Carries out script commands when the driven program asks for input: a wait runs them until one
 * gives input, while a look only counts down a held `during` command. Both take lines from the
 * same reader and share pending_, so a command that a look left waiting is the first one the next
 * wait runs. Each line is copied before TakeLine, because taking it destroys what Peek pointed to.
 */
#include "tools/script/script_driver.h"

#include <sstream>

bool ScriptDriver::Wait() {
    if (Gone())
        return false; // no more input
    // A program that now waits will make no more looks to count, so the held command runs at once,
    // whatever is left of its count.
    if (pending_) {
        Pending p = std::move(*pending_);
        pending_.reset();
        if (ExecuteHeld(p.command))
            return true;
    }
    for (;;) {
        const ScriptLine* next = script_.Peek();
        if (!next)
            return false;
        ScriptLine line = *next;
        TakeLine();
        if (during_ && line.verb == "during") {
            // No program runs: the command is delivered now.
            std::optional<Pending> p = ParseDuring(line);
            if (p && ExecuteHeld(p->command))
                return true;
            continue;
        }
        if (Execute(line))
            return true;
        if (Gone())
            return false;
    }
}

void ScriptDriver::Look() {
    if (!pending_) {
        const ScriptLine* next = script_.Peek();
        // At the end of the script nothing more is read: the next looks end
        // at once too.
        ahead_ = next && next->verb == "during" ? Ahead::During : Ahead::Other;
        if (ahead_ != Ahead::During || Gone())
            return;
        ScriptLine line = *next;
        TakeLine();
        pending_ = ParseDuring(line);
        if (!pending_)
            return;
    }
    // The look that read the line counts too: `during 1` drops to 0 and runs right here, `during
    // 3` runs two looks later.
    if (--pending_->count <= 0) {
        Pending p = std::move(*pending_);
        pending_.reset();
        ExecuteHeld(p.command);
    }
}

std::optional<ScriptDriver::Pending> ScriptDriver::ParseDuring(const ScriptLine& line) {
    std::istringstream in(line.text);
    std::string verb, n;
    in >> verb >> n;
    long count = 0;
    if (!ParseScriptNumber(n, count) || count < 1) {
        Error(line.number, "during needs a count of 1 or more");
        return std::nullopt;
    }
    std::string rest;
    std::getline(in, rest);
    std::size_t p = rest.find_first_not_of(" \t");
    if (p == std::string::npos) {
        Error(line.number, "during needs a command");
        return std::nullopt;
    }
    // The held command is split again as a line of its own but keeps the script's line number for
    // errors: `during 2 key A` holds the verb key with the argument A.
    return Pending{count, ParseScriptLine(rest.substr(p), line.number)};
}

bool ScriptDriver::ExecuteHeld(const ScriptLine& line) {
    // The false means that no input was given, so a wait goes on to the next line after the error.
    if (line.verb == "during")
        return Error(line.number, "during cannot be nested"), false;
    return Execute(line);
}

HWND ScriptDriver::ControlOf(HWND window, int line, const std::string& idText,
                             const std::string& where, std::span<const ScriptName> names) {
    long id = 0;
    if (!ParseScriptValue(idText, names, id)) {
        Error(line, names.empty() ? "a control number was expected"
                                  : "a control number or name was expected");
        return nullptr;
    }
    HWND c = window ? GetDlgItem(window, static_cast<int>(id)) : nullptr;
    if (!c)
        Error(line, "no control " + idText + " in " + where);
    return c;
}
