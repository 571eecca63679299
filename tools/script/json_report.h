// The reports of the scripted drivers: each one line of compact JSON on
// standard output, with the window system's texts (Windows ANSI) as JSON
// strings in UTF-8. The keys stay in the order they were put in.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

using ReportJson = nlohmann::ordered_json;

// A text of the window system as a JSON string.
ReportJson ReportText(const std::string& ansi);

// The compact JSON text of a report, with the control characters other
// than line feed, carriage return and tab as \u00XX escapes (backspace and
// form feed too, which the reports have always written that way). Bytes
// that are not UTF-8 become U+FFFD.
std::string ReportLine(const ReportJson& value);

// ReportLine of ReportText.
std::string ReportString(const std::string& ansi);

// Writes the report as one line on standard output, at once (a script's
// reader may be waiting for it).
void PrintReport(const ReportJson& value);
