/*
 * Every text leaves through ReportLine, which lets the JSON library dump the value and then
 * rewrites two of its escapes in the result.
 */
#include "tools/script/json_report.h"

#include "platform/ansi.h"

#include <iostream>

ReportJson ReportText(const std::string& ansi) {
    return AnsiToUtf8(ansi);
}

std::string ReportLine(const ReportJson& value) {
    std::string dumped = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The library writes backspace and form feed as \b and \f.
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        char c = dumped[i];
        if (c == '\\' && i + 1 < dumped.size()) {
            char e = dumped[++i];
            if (e == 'b')
                out += "\\u0008";
            else if (e == 'f')
                out += "\\u000c";
            else
                (out += c) += e;
            continue;
        }
        out += c;
    }
    return out;
}

std::string ReportString(const std::string& ansi) {
    return ReportLine(ReportText(ansi));
}

void PrintReport(const ReportJson& value) {
    std::cout << ReportLine(value) << std::endl;
}
