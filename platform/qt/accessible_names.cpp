/*
 * Turns the text drawn on a control into words to be spoken. Key texts lose their mnemonic markers
 * and are then looked up in one table; label texts are looked up in another just as they come, so
 * a caller whose label has markers strips them first. A text that its table lacks is returned as
 * it is.
 */
#include "platform/qt/accessible_names.h"

namespace {

struct Name {
    const char* text; // as drawn, without mnemonic markers (UTF-8)
    const char* name;
};

// The keys of the keypad whose text is a symbol or a short form.
constexpr Name kButtonNames[] = {
    {"÷", "divide"},
    {"X", "multiply"},
    {"-", "subtract"},
    {"+", "add"},
    {"·", "decimal point"},
    {"<<", "backspace"},
    {"r/s", "run or stop"},
    {"sqrt", "square root"},
    {"e^x", "e to the x"},
    {"y^x", "y to the x"},
    {"ln", "natural logarithm"},
    {"inv", "reciprocal"},
    {"sto", "store"},
    {"rcl", "recall"},
    {"Reg", "roll down"},
    {"sin", "sine"},
    {"cos", "cosine"},
    {"tan", "tangent"},
    {"ENTER", "enter"},
    {"xuy", "exchange x and y"},
    {"sign", "change sign"},
    {"E", "exponent"},
    {"xeq", "execute"},
    {"gto", "go to"},
    {"ctrl", "control"},
    {"C", "clear"},
};

// The secondary labels above the keys.
constexpr Name kLabelNames[] = {
    {"x²", "x squared"},         {"10^x", "10 to the x"},
    {"log", "common logarithm"}, {"%", "percent"},
    {"% chg", "percent change"}, {"sum-", "sum minus"},
    {"cmplx", "complex"},        {"Pi", "pi"},
    {"hyp", "hyperbolic"},       {"asin", "arc sine"},
    {"acos", "arc cosine"},      {"atan", "arc tangent"},
    {"disp", "display"},         {"prob", "probability"},
    {"mem", "memory"},           {"stat", "statistics"},
    {"prgm", "program"},         {"(i)", "indirect i"},
};

template <std::size_t N> QString Lookup(const Name (&table)[N], const QString& plain) {
    // The whole text has to match, and case counts: "E" becomes "exponent", while "e" comes back
    // unchanged.
    for (const Name& n : table)
        if (plain == QString::fromUtf8(n.text))
            return QString::fromUtf8(n.name);
    return plain;
}

} // namespace

QString StripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            // A doubled marker stands for one real "&", and both characters are used up. A single
            // one is dropped, even at the end: "A&&B &C" becomes "A&B C".
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

QString ButtonAccessibleName(const QString& text) {
    // Stripping comes first because the table holds bare texts: "s&to" would not be found, "sto"
    // gives "store".
    return Lookup(kButtonNames, StripMnemonic(text));
}

QString LabelAccessibleName(const QString& text) {
    return Lookup(kLabelNames, text);
}
