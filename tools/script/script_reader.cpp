/*
 * Reads a driver script from a stream one command at a time and turns its words into numbers,
 * values and messages. Peek finds the next command and holds it, already split, until Take drops
 * it; only then does another Peek read on. Numbers go through one strtoll call, and the parsers
 * write to out only when they return true.
 */
#include "tools/script/script_reader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

std::string ScriptLine::Rest() const {
    std::size_t p = text.find(verb) + verb.size();
    if (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    return text.substr(p);
}

// Each round moves to the start of a word, and all but the last also move past it. For "type 5 a
// b" with skip 1, p goes 4, 5, 6, 7 and "a b" is left.
std::string ScriptLine::After(int skip) const {
    std::size_t p = text.find(verb) + verb.size();
    for (int i = 0; i <= skip; ++i) {
        p = text.find_first_not_of(" \t", p);
        if (p == std::string::npos)
            return std::string();
        if (i < skip)
            p = text.find_first_of(" \t", p);
        if (p == std::string::npos)
            return std::string();
    }
    return text.substr(p);
}

ScriptLine ParseScriptLine(const std::string& text, int number) {
    ScriptLine line;
    line.text = text;
    line.number = number;
    std::istringstream in(text);
    in >> line.verb;
    for (std::string a; in >> a;)
        line.args.push_back(a);
    return line;
}

const ScriptLine* ScriptReader::Peek() {
    while (!ahead_ && !ended_) {
        std::string line;
        if (!std::getline(in_, line)) {
            ended_ = true;
            break;
        }
        // Skipped lines count too, so that errors name the line as it stands in the stream.
        ++lineNo_;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] == '#')
            continue;
        ahead_ = ParseScriptLine(line.substr(p), lineNo_);
    }
    return ahead_ ? &*ahead_ : nullptr;
}

void ScriptReader::Error(int line, const std::string& reason) {
    std::cerr << "error: " << line << ": " << reason << "\n";
    ++errors_;
}

bool ParseScriptNumber(const std::string& s, long long& out) {
    // strtoll would take an empty string as 0 with nothing left over.
    if (s.empty())
        return false;
    // strtoll sets errno on overflow but never clears it, so an old value would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 0);
    if (*end || errno)
        return false;
    out = v;
    return true;
}

bool ParseScriptNumber(const std::string& s, long& out) {
    long long v = 0;
    // Where long has 32 bits, 0x80000000 is refused here, not wrapped to a negative number.
    if (!ParseScriptNumber(s, v) || v < LONG_MIN || v > LONG_MAX)
        return false;
    out = static_cast<long>(v);
    return true;
}

bool ParseScriptValue(const std::string& s, std::span<const ScriptName> names, long& out) {
    long long v = 0;
    if (!ParseScriptValue(s, names, v) || v < LONG_MIN || v > LONG_MAX)
        return false;
    out = static_cast<long>(v);
    return true;
}

bool ParseScriptValue(const std::string& s, std::span<const ScriptName> names, long long& out) {
    if (ParseScriptNumber(s, out))
        return true;
    for (const ScriptName& n : names)
        if (s == n.name) {
            out = n.value;
            return true;
        }
    return false;
}

bool ParseScriptMessage(const std::string& s, std::span<const ScriptMessageName> names, long& out) {
    for (const ScriptMessageName& n : names) {
        std::size_t length = std::strlen(n.name);
        if (s.compare(0, length, n.name) != 0)
            continue;
        if (s.size() == length) {
            out = static_cast<long>(n.message);
            return true;
        }
        // The prefix matched and the sizes differ, so s is longer than the name and s[length]
        // exists.
        long offset = 0;
        if (n.offsets && s[length] == '+' && ParseScriptNumber(s.substr(length + 1), offset)) {
            out = static_cast<long>(n.message) + offset;
            return true;
        }
    }
    return ParseScriptNumber(s, out);
}
