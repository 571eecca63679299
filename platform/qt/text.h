// Texts cross from the window system (Windows ANSI) to Qt (UTF-16) only
// where they are drawn, and back where the person types them.
#pragma once

#include <QString>

#include <string>

QString FromAnsi(const std::string& ansi);
QString FromAnsi(const char* ansi);
std::string ToAnsi(const QString& text);
