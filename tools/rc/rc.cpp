// vexilo-rc: compiles a resource script in the classic format into a C++
// source file that defines one ResourceTable (platform/resources.h).
//
//   vexilo-rc SCRIPT OUTPUT.cpp MODULE-NAME SYMBOL
//
// The script is UTF-8; its strings are converted to Windows ANSI (code page
// 1252). Supported statements: DIALOG (STYLE, CAPTION, CLASS, MENU, FONT and
// the control statements PUSHBUTTON, DEFPUSHBUTTON, LTEXT, CTEXT, RTEXT,
// GROUPBOX, RADIOBUTTON, AUTORADIOBUTTON, CHECKBOX, AUTOCHECKBOX, LISTBOX,
// EDITTEXT, ICON, CONTROL), MENU (POPUP, MENUITEM, SEPARATOR, GRAYED),
// STRINGTABLE, ICON and BITMAP files, DESCRIPTION "text", and #define NAME
// NUMBER. Comments are // and /* */. Style expressions combine names and
// numbers with | and NOT.
#include "tools/codegen/cpp_literal.h"
#include "tools/codegen/replace_file.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": error: " << what << "\n";
    std::exit(1);
}

const std::map<std::string, std::uint32_t>& StyleNames() {
    static const std::map<std::string, std::uint32_t> names = {
        {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000},    {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000},   {"WS_VISIBLE", 0x10000000},  {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000},
        {"WS_MAXIMIZE", 0x01000000},   {"WS_CAPTION", 0x00C00000},  {"WS_BORDER", 0x00800000},
        {"WS_DLGFRAME", 0x00400000},   {"WS_VSCROLL", 0x00200000},  {"WS_HSCROLL", 0x00100000},
        {"WS_SYSMENU", 0x00080000},    {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000},    {"WS_MINIMIZEBOX", 0x00020000},
        {"WS_MAXIMIZEBOX", 0x00010000}, {"DS_MODALFRAME", 0x80},    {"DS_SYSMODAL", 0x02},
        {"DS_SETFONT", 0x40},          {"DS_CENTER", 0x800},        {"BS_PUSHBUTTON", 0x0},
        {"BS_DEFPUSHBUTTON", 0x1},     {"BS_CHECKBOX", 0x2},        {"BS_AUTOCHECKBOX", 0x3},
        {"BS_RADIOBUTTON", 0x4},       {"BS_3STATE", 0x5},          {"BS_AUTO3STATE", 0x6},
        {"BS_GROUPBOX", 0x7},          {"BS_AUTORADIOBUTTON", 0x9}, {"SS_LEFT", 0x0},
        {"SS_CENTER", 0x1},            {"SS_RIGHT", 0x2},           {"SS_ICON", 0x3},
        {"SS_BLACKRECT", 0x4},         {"SS_GRAYRECT", 0x5},        {"SS_WHITERECT", 0x6},
        {"SS_BLACKFRAME", 0x7},        {"SS_GRAYFRAME", 0x8},       {"SS_WHITEFRAME", 0x9},
        {"SS_LEFTNOWORDWRAP", 0xC},    {"SS_NOPREFIX", 0x80},       {"ES_LEFT", 0x0},
        {"ES_CENTER", 0x1},            {"ES_RIGHT", 0x2},           {"ES_MULTILINE", 0x4},
        {"ES_UPPERCASE", 0x8},         {"ES_LOWERCASE", 0x10},      {"ES_PASSWORD", 0x20},
        {"ES_AUTOVSCROLL", 0x40},      {"ES_AUTOHSCROLL", 0x80},    {"ES_NOHIDESEL", 0x100},
        {"ES_OEMCONVERT", 0x400},      {"LBS_NOTIFY", 0x1},         {"LBS_SORT", 0x2},
        {"LBS_STANDARD", 0x00A00003},
    };
    return names;
}

// Code page 1252 for the characters 0x80 to 0x9F; 0xA0 to 0xFF are Latin-1.
int ToAnsi(std::uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    static const std::uint32_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (high[i] == cp)
            return 0x80 + i;
    return -1;
}

enum class Tok { End, Name, Number, String, Comma, Bar };

struct Token {
    Tok kind = Tok::End;
    std::string text; // names upper-cased as written; strings in ANSI
    long long number = 0;
    int line = 0;
};

class Lexer {
public:
    Lexer(std::string src, std::string file) : src_(std::move(src)), file_(std::move(file)) {}

    std::string Where(int line) const { return file_ + ":" + std::to_string(line); }

    Token Next() {
        SkipSpace();
        Token t;
        t.line = line_;
        if (pos_ >= src_.size())
            return t;
        char c = src_[pos_];
        if (c == ',') {
            ++pos_;
            t.kind = Tok::Comma;
            return t;
        }
        if (c == '|') {
            ++pos_;
            t.kind = Tok::Bar;
            return t;
        }
        if (c == '"')
            return String(t);
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            std::size_t start = pos_++;
            while (pos_ < src_.size() && std::isalnum(static_cast<unsigned char>(src_[pos_])))
                ++pos_;
            std::string num = src_.substr(start, pos_ - start);
            if (!num.empty() && (num.back() == 'L' || num.back() == 'l'))
                num.pop_back();
            char* end = nullptr;
            t.number = std::strtoll(num.c_str(), &end, 0);
            if (*end)
                Fail(Where(line_), "bad number '" + num + "'");
            t.kind = Tok::Number;
            return t;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
            std::size_t start = pos_++;
            while (pos_ < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[pos_])) ||
                                          src_[pos_] == '_'))
                ++pos_;
            t.kind = Tok::Name;
            t.text = src_.substr(start, pos_ - start);
            return t;
        }
        Fail(Where(line_), std::string("unexpected character '") + c + "'");
    }

    // The rest of the current line (for #define).
    std::string RestOfLine() {
        std::size_t start = pos_;
        while (pos_ < src_.size() && src_[pos_] != '\n')
            ++pos_;
        return src_.substr(start, pos_ - start);
    }

private:
    void SkipSpace() {
        for (;;) {
            while (pos_ < src_.size() && std::isspace(static_cast<unsigned char>(src_[pos_]))) {
                if (src_[pos_] == '\n')
                    ++line_;
                ++pos_;
            }
            if (src_.compare(pos_, 2, "//") == 0) {
                while (pos_ < src_.size() && src_[pos_] != '\n')
                    ++pos_;
                continue;
            }
            if (src_.compare(pos_, 2, "/*") == 0) {
                std::size_t e = src_.find("*/", pos_ + 2);
                if (e == std::string::npos)
                    Fail(Where(line_), "unterminated comment");
                for (std::size_t i = pos_; i < e; ++i)
                    if (src_[i] == '\n')
                        ++line_;
                pos_ = e + 2;
                continue;
            }
            break;
        }
    }

    Token String(Token t) {
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= src_.size() || src_[pos_] == '\n')
                Fail(Where(line_), "unterminated string");
            unsigned char c = static_cast<unsigned char>(src_[pos_]);
            if (c == '"') {
                if (pos_ + 1 < src_.size() && src_[pos_ + 1] == '"') {
                    out += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            if (c == '\\' && pos_ + 1 < src_.size()) {
                char e = src_[pos_ + 1];
                pos_ += 2;
                switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                default: Fail(Where(line_), std::string("unknown escape \\") + e);
                }
                continue;
            }
            std::uint32_t cp = c;
            int extra = 0;
            if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
            else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
            else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
            else if (c >= 0x80) Fail(Where(line_), "the script is not UTF-8");
            ++pos_;
            for (int i = 0; i < extra; ++i) {
                if (pos_ >= src_.size())
                    Fail(Where(line_), "the script is not UTF-8");
                cp = (cp << 6) | (static_cast<unsigned char>(src_[pos_++]) & 0x3F);
            }
            int a = ToAnsi(cp);
            if (a < 0)
                Fail(Where(line_), "a character has no Windows ANSI form");
            out += static_cast<char>(a);
        }
        t.kind = Tok::String;
        t.text = out;
        return t;
    }

    std::string src_;
    std::string file_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

struct Item {
    std::string cls, text;
    long long id = 0;
    std::uint32_t style = 0;
    long long x = 0, y = 0, cx = 0, cy = 0;
};
struct Dialog {
    long long id = 0;
    std::uint32_t style = 0x80000000 | 0x00C00000 | 0x00080000 | 0x80; // popup, caption, sysmenu, modal frame
    long long x = 0, y = 0, cx = 0, cy = 0;
    bool hasCaption = false, hasClass = false;
    std::string caption, cls, font;
    long long menu = 0, fontSize = 0;
    std::vector<Item> items;
};
struct MenuEntry {
    std::string text;
    bool hasText = false;
    long long id = 0;
    unsigned flags = 0;
};
struct Menu {
    long long id = 0;
    std::vector<MenuEntry> entries;
};
struct Binary {
    long long id = 0;
    std::vector<unsigned char> bytes;
};

class Parser {
public:
    Parser(Lexer& lx, std::string dir) : lx_(lx), dir_(std::move(dir)) { Advance(); }

    void Parse() {
        while (cur_.kind != Tok::End) {
            if (cur_.kind == Tok::Name && cur_.text == "#define") {
                std::string rest = lx_.RestOfLine();
                std::istringstream in(rest);
                std::string name, value;
                in >> name >> value;
                defines_[name] = std::strtoll(value.c_str(), nullptr, 0);
                Advance();
                continue;
            }
            if (IsName("STRINGTABLE")) {
                Advance();
                SkipOptions();
                StringTable();
                continue;
            }
            if (IsName("DESCRIPTION")) {
                Advance();
                description_ = ExpectString();
                continue;
            }
            long long id = Number();
            std::string kind = ExpectName();
            if (kind == "DIALOG")
                DialogStatement(id);
            else if (kind == "MENU")
                MenuStatement(id);
            else if (kind == "ICON")
                icons_.push_back(Binary{id, ReadFile(ExpectString())});
            else if (kind == "BITMAP")
                bitmaps_.push_back(Binary{id, ReadFile(ExpectString())});
            else
                Fail(Here(), "unknown resource kind " + kind);
        }
    }

    void Emit(std::ostream& out, const std::string& module, const std::string& symbol) {
        out << "// Generated by vexilo-rc. Do not edit.\n#include \"platform/resources.h\"\n\n";
        out << "namespace {\n";
        for (auto& d : dialogs_) {
            out << "const DialogItemTemplate kDialog" << d.id << "[] = {\n";
            for (auto& it : d.items)
                out << "    {" << Str(it.cls) << ", " << Str(it.text) << ", " << it.id << ", 0x"
                    << std::hex << it.style << std::dec << "u, " << it.x << ", " << it.y << ", "
                    << it.cx << ", " << it.cy << "},\n";
            if (d.items.empty())
                out << "    {nullptr, nullptr, 0, 0, 0, 0, 0, 0},\n";
            out << "};\n";
        }
        out << "const DialogTemplate kDialogs[] = {\n";
        for (auto& d : dialogs_)
            out << "    {" << d.id << ", 0x" << std::hex << d.style << std::dec << "u, " << d.x
                << ", " << d.y << ", " << d.cx << ", " << d.cy << ", "
                << (d.hasCaption ? Str(d.caption) : "nullptr") << ", "
                << (d.hasClass ? Str(d.cls) : "nullptr") << ", " << d.menu << ", "
                << (d.font.empty() ? "nullptr" : Str(d.font)) << ", " << d.fontSize
                << ", kDialog" << d.id << ", " << d.items.size() << "},\n";
        if (dialogs_.empty())
            out << "    {0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, nullptr, 0, nullptr, 0},\n";
        out << "};\n";
        for (auto& m : menus_) {
            out << "const MenuItemTemplate kMenu" << m.id << "[] = {\n";
            for (auto& e : m.entries)
                out << "    {" << (e.hasText ? Str(e.text) : "nullptr") << ", " << e.id << ", 0x"
                    << std::hex << e.flags << std::dec << "u},\n";
            out << "};\n";
        }
        out << "const MenuTemplate kMenus[] = {\n";
        for (auto& m : menus_)
            out << "    {" << m.id << ", kMenu" << m.id << ", " << m.entries.size() << "},\n";
        if (menus_.empty())
            out << "    {0, nullptr, 0},\n";
        out << "};\n";
        out << "const StringResource kStrings[] = {\n";
        for (auto& s : strings_)
            out << "    {" << s.first << ", " << Str(s.second) << "},\n";
        if (strings_.empty())
            out << "    {0, nullptr},\n";
        out << "};\n";
        EmitBinaries(out, "Icon", icons_);
        EmitBinaries(out, "Bitmap", bitmaps_);
        out << "} // namespace\n\n";
        out << "extern const ResourceTable " << symbol << ";\n";
        out << "const ResourceTable " << symbol << " = {" << Str(module) << ", "
            << Str(description_) << ", kDialogs, " << dialogs_.size() << ", kMenus, "
            << menus_.size() << ", kStrings, " << strings_.size() << ", kIcons, "
            << icons_.size() << ", kBitmaps, " << bitmaps_.size() << "};\n";
    }

private:
    static std::string Str(const std::string& s) { return CppStringLiteral(s); }

    static void EmitBinaries(std::ostream& out, const char* kind, const std::vector<Binary>& bins) {
        for (auto& b : bins) {
            out << "const unsigned char k" << kind << "Data" << b.id
                << "[] = " << CppByteArray(b.bytes) << ";\n";
        }
        out << "const BinaryResource k" << kind << "s[] = {\n";
        for (auto& b : bins)
            out << "    {" << b.id << ", k" << kind << "Data" << b.id << ", " << b.bytes.size()
                << "},\n";
        if (bins.empty())
            out << "    {0, nullptr, 0},\n";
        out << "};\n";
    }

    std::string Here() const { return lx_.Where(cur_.line); }
    void Advance() { cur_ = lx_.Next(); }
    bool IsName(const char* n) const { return cur_.kind == Tok::Name && cur_.text == n; }

    std::string ExpectName() {
        if (cur_.kind != Tok::Name)
            Fail(Here(), "a keyword was expected");
        std::string n = cur_.text;
        Advance();
        return n;
    }
    std::string ExpectString() {
        if (cur_.kind != Tok::String)
            Fail(Here(), "a string was expected");
        std::string s = cur_.text;
        Advance();
        return s;
    }
    void ExpectComma() {
        if (cur_.kind != Tok::Comma)
            Fail(Here(), "',' was expected");
        Advance();
    }
    bool TakeComma() {
        if (cur_.kind != Tok::Comma)
            return false;
        Advance();
        return true;
    }
    long long Number() {
        if (cur_.kind == Tok::Number) {
            long long n = cur_.number;
            Advance();
            return n;
        }
        if (cur_.kind == Tok::Name && defines_.count(cur_.text)) {
            long long n = defines_[cur_.text];
            Advance();
            return n;
        }
        Fail(Here(), "a number was expected");
    }
    // style expression: term (| term)*, term = [NOT] name-or-number
    void Style(std::uint32_t& style) {
        for (;;) {
            bool negate = false;
            if (IsName("NOT")) {
                negate = true;
                Advance();
            }
            std::uint32_t v = 0;
            if (cur_.kind == Tok::Name && StyleNames().count(cur_.text)) {
                v = StyleNames().at(cur_.text);
                Advance();
            } else {
                v = static_cast<std::uint32_t>(Number());
            }
            if (negate)
                style &= ~v;
            else
                style |= v;
            if (cur_.kind != Tok::Bar)
                break;
            Advance();
        }
    }
    void SkipOptions() {
        while (cur_.kind == Tok::Name && (cur_.text == "DISCARDABLE" || cur_.text == "MOVEABLE" ||
                                          cur_.text == "PURE" || cur_.text == "LOADONCALL" ||
                                          cur_.text == "PRELOAD" || cur_.text == "FIXED"))
            Advance();
    }
    void Begin() {
        if (!IsName("BEGIN") && !(cur_.kind == Tok::Name && cur_.text == "{"))
            Fail(Here(), "BEGIN was expected");
        Advance();
    }

    std::vector<unsigned char> ReadFile(const std::string& name) {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        if (!in)
            Fail(Here(), "cannot read " + name);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    void StringTable() {
        Begin();
        while (!IsName("END")) {
            long long id = Number();
            TakeComma();
            strings_.emplace_back(id, ExpectString());
        }
        Advance();
    }

    void DialogStatement(long long id) {
        Dialog d;
        d.id = id;
        SkipOptions();
        d.x = Number();
        ExpectComma();
        d.y = Number();
        ExpectComma();
        d.cx = Number();
        ExpectComma();
        d.cy = Number();
        for (;;) {
            if (IsName("STYLE")) {
                Advance();
                d.style = 0;
                Style(d.style);
            } else if (IsName("CAPTION")) {
                Advance();
                d.caption = ExpectString();
                d.hasCaption = true;
            } else if (IsName("CLASS")) {
                Advance();
                d.cls = ExpectString();
                d.hasClass = true;
            } else if (IsName("MENU")) {
                Advance();
                d.menu = Number();
            } else if (IsName("FONT")) {
                Advance();
                d.fontSize = Number();
                ExpectComma();
                d.font = ExpectString();
            } else {
                break;
            }
        }
        Begin();
        while (!IsName("END"))
            d.items.push_back(Control());
        Advance();
        dialogs_.push_back(d);
    }

    Item Control() {
        const std::uint32_t child = 0x40000000 | 0x10000000; // WS_CHILD | WS_VISIBLE
        const std::uint32_t tab = 0x00010000, group = 0x00020000, border = 0x00800000;
        std::string kw = ExpectName();
        Item it;
        auto rect = [&] {
            it.x = Number();
            ExpectComma();
            it.y = Number();
            ExpectComma();
            it.cx = Number();
            ExpectComma();
            it.cy = Number();
        };
        auto textIdRect = [&](const char* cls, std::uint32_t style) {
            it.cls = cls;
            it.text = ExpectString();
            ExpectComma();
            it.id = Number();
            ExpectComma();
            rect();
            it.style = style;
            if (TakeComma())
                Style(it.style);
        };
        if (kw == "PUSHBUTTON")
            textIdRect("BUTTON", child | tab | 0x0);
        else if (kw == "DEFPUSHBUTTON")
            textIdRect("BUTTON", child | tab | 0x1);
        else if (kw == "LTEXT")
            textIdRect("STATIC", child | group | 0x0);
        else if (kw == "CTEXT")
            textIdRect("STATIC", child | group | 0x1);
        else if (kw == "RTEXT")
            textIdRect("STATIC", child | group | 0x2);
        else if (kw == "GROUPBOX")
            textIdRect("BUTTON", child | 0x7);
        else if (kw == "RADIOBUTTON")
            textIdRect("BUTTON", child | 0x4);
        else if (kw == "AUTORADIOBUTTON")
            textIdRect("BUTTON", child | 0x9);
        else if (kw == "CHECKBOX")
            textIdRect("BUTTON", child | tab | 0x2);
        else if (kw == "AUTOCHECKBOX")
            textIdRect("BUTTON", child | tab | 0x3);
        else if (kw == "LISTBOX" || kw == "EDITTEXT") {
            it.cls = kw == "LISTBOX" ? "LISTBOX" : "EDIT";
            it.id = Number();
            ExpectComma();
            rect();
            it.style = child | border | (kw == "LISTBOX" ? 0x1u : tab);
            if (TakeComma())
                Style(it.style);
        } else if (kw == "ICON") {
            it.cls = "STATIC";
            if (cur_.kind == Tok::String)
                it.text = ExpectString();
            else
                it.text = std::to_string(Number());
            ExpectComma();
            it.id = Number();
            ExpectComma();
            it.x = Number();
            ExpectComma();
            it.y = Number();
            if (TakeComma()) {
                it.cx = Number();
                ExpectComma();
                it.cy = Number();
            }
            it.style = child | 0x3;
            if (TakeComma())
                Style(it.style);
        } else if (kw == "CONTROL") {
            it.text = ExpectString();
            ExpectComma();
            it.id = Number();
            ExpectComma();
            it.cls = ExpectString();
            for (char& c : it.cls)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ExpectComma();
            it.style = child;
            Style(it.style);
            ExpectComma();
            rect();
        } else {
            Fail(Here(), "unknown control statement " + kw);
        }
        return it;
    }

    void MenuStatement(long long id) {
        Menu m;
        m.id = id;
        SkipOptions();
        Begin();
        MenuBody(m);
        menus_.push_back(m);
    }

    void MenuBody(Menu& m) {
        while (!IsName("END")) {
            std::string kw = ExpectName();
            if (kw == "POPUP") {
                MenuEntry e{ExpectString(), true, 0, 0x0010};
                m.entries.push_back(e);
                Begin();
                MenuBody(m);
                m.entries.push_back(MenuEntry{"", false, 0, 0x8000});
            } else if (kw == "MENUITEM") {
                if (IsName("SEPARATOR")) {
                    Advance();
                    m.entries.push_back(MenuEntry{"", false, 0, 0x0800});
                    continue;
                }
                MenuEntry e{ExpectString(), true, 0, 0};
                ExpectComma();
                e.id = Number();
                while (TakeComma()) {
                    std::string opt = ExpectName();
                    if (opt == "GRAYED")
                        e.flags |= 0x0001;
                    else if (opt == "INACTIVE")
                        e.flags |= 0x0002;
                    else if (opt != "CHECKED")
                        Fail(Here(), "unknown menu option " + opt);
                }
                m.entries.push_back(e);
            } else {
                Fail(Here(), "unknown menu statement " + kw);
            }
        }
        Advance();
    }

    Lexer& lx_;
    std::string dir_;
    Token cur_;
    std::map<std::string, long long> defines_;
    std::string description_;
    std::vector<Dialog> dialogs_;
    std::vector<Menu> menus_;
    std::vector<std::pair<long long, std::string>> strings_;
    std::vector<Binary> icons_, bitmaps_;
};

// Reads a script with its #include "FILE" lines replaced by the files' text
// (relative to the including script).
std::string LoadScript(const std::string& path, int depth) {
    if (depth > 8)
        Fail(path, "#include nested too deeply");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail(path, "cannot read the script");
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos
                                         ? 0
                                         : path.find_last_of('/') + 1);
    std::string out, line;
    while (std::getline(in, line)) {
        std::size_t p = line.find_first_not_of(" \t");
        if (p != std::string::npos && line.compare(p, 8, "#include") == 0) {
            std::size_t a = line.find('"', p), b = line.rfind('"');
            if (a == std::string::npos || b <= a)
                Fail(path, "bad #include line");
            out += LoadScript(dir + line.substr(a + 1, b - a - 1), depth + 1);
            out += "\n";
            continue;
        }
        out += line;
        out += "\n";
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: vexilo-rc SCRIPT OUTPUT MODULE SYMBOL\n";
        return 2;
    }
    std::string script = argv[1];
    std::string src = LoadScript(script, 0);
    std::string dir = script.substr(0, script.find_last_of('/') == std::string::npos
                                           ? 0
                                           : script.find_last_of('/'));
    if (dir.empty())
        dir = ".";
    Lexer lx(src, script);
    Parser p(lx, dir);
    p.Parse();
    std::ostringstream out;
    p.Emit(out, argv[3], argv[4]);
    if (std::optional<std::string> failed = ReplaceFile(argv[2], out.str()))
        Fail(*failed, "cannot write");
    return 0;
}
