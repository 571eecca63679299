/*
 * Converts between ANSI text and QString by way of UTF-8, taking a null pointer as empty text.
 */
#include "platform/qt/text.h"

#include "platform/ansi.h"

QString FromAnsi(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

QString FromAnsi(const char* ansi) {
    return FromAnsi(std::string(ansi ? ansi : ""));
}

std::string ToAnsi(const QString& text) {
    return Utf8ToAnsi(text.toStdString());
}
