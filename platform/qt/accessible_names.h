// The names that screen readers say for the controls: a control's text
// without its mnemonic marker, and for the keys whose text is a symbol or an
// abbreviation, a readable name ("÷" is "divide", "<<" is "backspace").
#pragma once

#include <QString>

// The text as it reads, without mnemonic markers ("co&py" -> "copy",
// "&&" -> "&").
QString StripMnemonic(const QString& text);
// The accessible name of a push button with that text (UTF-8 text, with its
// mnemonic markers).
QString ButtonAccessibleName(const QString& text);
// The accessible name of a static text (the labels of the keys read as
// words: "x²" is "x squared").
QString LabelAccessibleName(const QString& text);
