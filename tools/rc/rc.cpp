// vexilo-rc: compiles a resource script in the classic format into a C++
// source file that defines one ResourceTable (platform/resources.h).
//
//   vexilo-rc [-I DIR]... [--depfile FILE] SCRIPT OUTPUT.cpp MODULE-NAME SYMBOL
//
// The script is UTF-8; its strings are converted to Windows ANSI (code page
// 1252). Supported statements: DIALOG (STYLE, CAPTION, CLASS, MENU, FONT and
// the control statements PUSHBUTTON, DEFPUSHBUTTON, LTEXT, CTEXT, RTEXT,
// GROUPBOX, RADIOBUTTON, AUTORADIOBUTTON, CHECKBOX, AUTOCHECKBOX, LISTBOX,
// EDITTEXT, ICON, CONTROL), MENU (POPUP, MENUITEM, SEPARATOR, GRAYED),
// STRINGTABLE, ICON and BITMAP files, DESCRIPTION "text", #define NAME
// NUMBER and #include "FILE". Comments are // and /* */. Style expressions
// combine names and numbers with | and NOT.
//
// An included C++ header gives the script its names: the constants that the
// header defines (see ReadHeader). The window system's styles, the menu
// flags and IDOK come so from platform/resources.h and the header it
// includes, platform/win.h, which every script includes; the program's own
// identifiers from its identifiers header. An include is looked for beside
// the file that names it, then in the -I directories. --depfile writes the
// files read, for the build tool.
#include "tools/codegen/cpp_literal.h"
#include "tools/codegen/replace_file.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": error: " << what << "\n";
    std::exit(1);
}

// The names a script can use: the constants of the headers it includes (the
// window system's styles and identifiers, the program's resource
// identifiers) and its own #define lines.
using Names = std::map<std::string, long long>;

void Define(Names& names, const std::string& name, long long value, const std::string& where) {
    auto [at, added] = names.emplace(name, value);
    if (!added && at->second != value)
        Fail(where, name + " is defined twice with different values");
}

// Where the files of a script come from: beside the file that includes
// them, then in the include directories (-I), as a C++ compiler looks. Every
// file read is recorded for the dependency file.
class Sources {
  public:
    explicit Sources(std::vector<std::string> includeDirs) : dirs_(std::move(includeDirs)) {}

    static std::string DirectoryOf(const std::string& path) {
        std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? "." : path.substr(0, slash);
    }

    // The path of an included file, or "" when there is none.
    std::string Find(const std::string& name, const std::string& fromDir) const {
        std::vector<std::string> dirs{fromDir};
        dirs.insert(dirs.end(), dirs_.begin(), dirs_.end());
        for (const std::string& dir : dirs) {
            std::string path = dir + "/" + name;
            if (std::ifstream(path, std::ios::binary))
                return path;
        }
        return "";
    }

    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            Fail(path, "cannot read it");
        files_.push_back(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const std::vector<std::string>& Files() const { return files_; }

  private:
    std::vector<std::string> dirs_;
    std::vector<std::string> files_;
};

// The value of a constant as a header writes it: numbers (decimal or 0x
// hexadecimal, with u and l suffixes) and names defined before it, joined by
// |, + and -. False for any other text: a header's other lines are passed
// over.
bool Evaluate(const std::string& text, const Names& names, long long& value) {
    std::size_t i = 0, n = text.size();
    auto skip = [&] {
        while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    long long result = 0;
    char op = '+';
    for (;;) {
        skip();
        bool negate = false;
        if (i < n && text[i] == '-') {
            negate = true;
            ++i;
            skip();
        }
        if (i >= n)
            return false;
        long long term = 0;
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            std::size_t start = i;
            while (i < n && std::isalnum(static_cast<unsigned char>(text[i])))
                ++i;
            std::string number = text.substr(start, i - start);
            while (!number.empty() && std::strchr("uUlL", number.back()))
                number.pop_back();
            char* end = nullptr;
            term = std::strtoll(number.c_str(), &end, 0);
            if (number.empty() || *end)
                return false;
        } else if (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_') {
            std::size_t start = i;
            while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            auto found = names.find(text.substr(start, i - start));
            if (found == names.end())
                return false;
            term = found->second;
        } else {
            return false;
        }
        if (negate)
            term = -term;
        result = op == '|' ? result | term : op == '-' ? result - term : result + term;
        skip();
        if (i >= n)
            break;
        op = text[i++];
        if (op != '|' && op != '+' && op != '-')
            return false;
    }
    value = result;
    return true;
}

// A header's text without its comments (strings are left as they are).
std::string WithoutComments(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            std::size_t e = i + 1;
            while (e < text.size() && text[e] != '"' && text[e] != '\n')
                e += text[e] == '\\' ? 2 : 1;
            out += text.substr(i, e + 1 - i);
            i = e;
        } else if (text.compare(i, 2, "//") == 0) {
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            std::size_t e = text.find("*/", i + 2);
            for (std::size_t k = i; k < e && k < text.size(); ++k)
                if (text[k] == '\n')
                    out += '\n';
            i = e == std::string::npos ? text.size() : e + 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The constants of a C++ header: `#define NAME VALUE` lines and
// `[inline] constexpr TYPE NAME = VALUE[, NAME = VALUE];` lines whose values
// Evaluate reads. The header's #include "FILE" lines are read in turn; its
// other lines (types, declarations, functions) are passed over.
void ReadHeader(const std::string& path, Sources& sources, Names& names, int depth) {
    if (depth > 8)
        Fail(path, "#include nested too deeply");
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex define(R"(^\s*#\s*define\s+(\w+)\s+(.+?)\s*$)");
    static const std::regex constant(
        R"(^\s*(?:inline\s+)?(?:static\s+)?constexpr\s+[\w:]+(?:\s*\*)?\s+(\w+\s*=[^;(){}]*);\s*$)");
    static const std::regex declarator(R"(^\s*(\w+)\s*=\s*(.+?)\s*$)");
    std::istringstream in(WithoutComments(sources.Read(path)));
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::string where = path + ":" + std::to_string(lineNo);
        std::smatch m;
        long long value = 0;
        if (std::regex_search(line, m, include)) {
            std::string found = sources.Find(m[1], Sources::DirectoryOf(path));
            if (found.empty())
                Fail(where, "cannot find " + m[1].str());
            ReadHeader(found, sources, names, depth + 1);
        } else if (std::regex_search(line, m, define)) {
            if (Evaluate(m[2], names, value))
                Define(names, m[1], value, where);
        } else if (std::regex_search(line, m, constant)) {
            std::istringstream list(m[1].str());
            for (std::string part; std::getline(list, part, ',');) {
                std::smatch d;
                if (std::regex_search(part, d, declarator) && Evaluate(d[2], names, value))
                    Define(names, d[1], value, where);
            }
        }
    }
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
            while (pos_ < src_.size() &&
                   (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_'))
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
                // clang-format off
                switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                default: Fail(Where(line_), std::string("unknown escape \\") + e);
                }
                // clang-format on
                continue;
            }
            std::uint32_t cp = c;
            int extra = 0;
            if (c >= 0xF0) {
                cp = c & 0x07;
                extra = 3;
            } else if (c >= 0xE0) {
                cp = c & 0x0F;
                extra = 2;
            } else if (c >= 0xC0) {
                cp = c & 0x1F;
                extra = 1;
            } else if (c >= 0x80)
                Fail(Where(line_), "the script is not UTF-8");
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
    std::uint32_t style = 0;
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
    Parser(Lexer& lx, std::string dir, Sources& sources, Names& names)
        : lx_(lx), dir_(std::move(dir)), sources_(sources), names_(names) {
        Advance();
    }

    void Parse() {
        while (cur_.kind != Tok::End) {
            if (cur_.kind == Tok::Name && cur_.text == "#define") {
                std::string rest = lx_.RestOfLine();
                std::istringstream in(rest);
                std::string name, value;
                in >> name >> value;
                Define(names_, name, std::strtoll(value.c_str(), nullptr, 0), Here());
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
                << (d.font.empty() ? "nullptr" : Str(d.font)) << ", " << d.fontSize << ", kDialog"
                << d.id << ", " << d.items.size() << "},\n";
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
            << menus_.size() << ", kStrings, " << strings_.size() << ", kIcons, " << icons_.size()
            << ", kBitmaps, " << bitmaps_.size() << "};\n";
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
        if (cur_.kind == Tok::Name && names_.count(cur_.text)) {
            long long n = names_.at(cur_.text);
            Advance();
            return n;
        }
        if (cur_.kind == Tok::Name)
            Fail(Here(), cur_.text + " is not defined");
        Fail(Here(), "a number was expected");
    }
    // A name that the statements themselves use, from the window system's
    // headers: a script includes platform/resources.h for them.
    std::uint32_t Defined(const char* name) const {
        auto found = names_.find(name);
        if (found == names_.end())
            Fail(Here(), std::string(name) +
                             " is not defined: the script must include platform/resources.h");
        return static_cast<std::uint32_t>(found->second);
    }
    // style expression: term (| term)*, term = [NOT] name-or-number
    void Style(std::uint32_t& style) {
        for (;;) {
            bool negate = false;
            if (IsName("NOT")) {
                negate = true;
                Advance();
            }
            std::uint32_t v = static_cast<std::uint32_t>(Number());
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
        while (cur_.kind == Tok::Name &&
               (cur_.text == "DISCARDABLE" || cur_.text == "MOVEABLE" || cur_.text == "PURE" ||
                cur_.text == "LOADONCALL" || cur_.text == "PRELOAD" || cur_.text == "FIXED"))
            Advance();
    }
    void Begin() {
        if (!IsName("BEGIN") && !(cur_.kind == Tok::Name && cur_.text == "{"))
            Fail(Here(), "BEGIN was expected");
        Advance();
    }

    std::vector<unsigned char> ReadFile(const std::string& name) {
        std::string path = dir_ + "/" + name;
        if (!std::ifstream(path, std::ios::binary))
            Fail(Here(), "cannot read " + name);
        std::string bytes = sources_.Read(path);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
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
        d.style = Defined("WS_POPUP") | Defined("WS_CAPTION") | Defined("WS_SYSMENU") |
                  Defined("DS_MODALFRAME");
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
        const std::uint32_t child = Defined("WS_CHILD") | Defined("WS_VISIBLE");
        const std::uint32_t tab = Defined("WS_TABSTOP"), group = Defined("WS_GROUP"),
                            border = Defined("WS_BORDER");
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
            textIdRect("BUTTON", child | tab | Defined("BS_PUSHBUTTON"));
        else if (kw == "DEFPUSHBUTTON")
            textIdRect("BUTTON", child | tab | Defined("BS_DEFPUSHBUTTON"));
        else if (kw == "LTEXT")
            textIdRect("STATIC", child | group | Defined("SS_LEFT"));
        else if (kw == "CTEXT")
            textIdRect("STATIC", child | group | Defined("SS_CENTER"));
        else if (kw == "RTEXT")
            textIdRect("STATIC", child | group | Defined("SS_RIGHT"));
        else if (kw == "GROUPBOX")
            textIdRect("BUTTON", child | Defined("BS_GROUPBOX"));
        else if (kw == "RADIOBUTTON")
            textIdRect("BUTTON", child | Defined("BS_RADIOBUTTON"));
        else if (kw == "AUTORADIOBUTTON")
            textIdRect("BUTTON", child | Defined("BS_AUTORADIOBUTTON"));
        else if (kw == "CHECKBOX")
            textIdRect("BUTTON", child | tab | Defined("BS_CHECKBOX"));
        else if (kw == "AUTOCHECKBOX")
            textIdRect("BUTTON", child | tab | Defined("BS_AUTOCHECKBOX"));
        else if (kw == "LISTBOX" || kw == "EDITTEXT") {
            it.cls = kw == "LISTBOX" ? "LISTBOX" : "EDIT";
            it.id = Number();
            ExpectComma();
            rect();
            it.style = child | border |
                       (kw == "LISTBOX" ? Defined("LBS_NOTIFY") : tab | Defined("ES_LEFT"));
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
            it.style = child | Defined("SS_ICON");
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
                MenuEntry e{ExpectString(), true, 0, Defined("MF_POPUP")};
                m.entries.push_back(e);
                Begin();
                MenuBody(m);
                m.entries.push_back(MenuEntry{"", false, 0, Defined("kMenuEnd")});
            } else if (kw == "MENUITEM") {
                if (IsName("SEPARATOR")) {
                    Advance();
                    m.entries.push_back(MenuEntry{"", false, 0, Defined("MF_SEPARATOR")});
                    continue;
                }
                MenuEntry e{ExpectString(), true, 0, 0};
                ExpectComma();
                e.id = Number();
                while (TakeComma()) {
                    std::string opt = ExpectName();
                    if (opt == "GRAYED")
                        e.flags |= Defined("MF_GRAYED");
                    else if (opt == "INACTIVE")
                        e.flags |= Defined("MF_DISABLED");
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
    Sources& sources_;
    Names& names_;
    Token cur_;
    std::string description_;
    std::vector<Dialog> dialogs_;
    std::vector<Menu> menus_;
    std::vector<std::pair<long long, std::string>> strings_;
    std::vector<Binary> icons_, bitmaps_;
};

// Reads a script with its #include "FILE" lines replaced by the files' text.
// An included C++ header (a FILE ending in ".h") adds its constants to the
// names instead; the script's own text goes on.
std::string LoadScript(const std::string& path, Sources& sources, Names& names, int depth) {
    if (depth > 8)
        Fail(path, "#include nested too deeply");
    std::istringstream in(sources.Read(path));
    std::string out, line;
    while (std::getline(in, line)) {
        std::size_t p = line.find_first_not_of(" \t");
        if (p != std::string::npos && line.compare(p, 8, "#include") == 0) {
            std::size_t a = line.find('"', p), b = line.rfind('"');
            if (a == std::string::npos || b <= a)
                Fail(path, "bad #include line");
            std::string name = line.substr(a + 1, b - a - 1);
            std::string found = sources.Find(name, Sources::DirectoryOf(path));
            if (found.empty())
                Fail(path, "cannot find " + name);
            if (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0)
                ReadHeader(found, sources, names, depth + 1);
            else
                out += LoadScript(found, sources, names, depth + 1);
            out += "\n";
            continue;
        }
        out += line;
        out += "\n";
    }
    return out;
}

// The dependency file of the output for the build tool: every file read.
void WriteDependencies(const std::string& depfile, const std::string& output,
                       const std::vector<std::string>& files) {
    auto escaped = [](const std::string& path) {
        std::string e;
        for (char c : path) {
            if (c == ' ' || c == '#' || c == '\\')
                e += '\\';
            e += c;
        }
        return e;
    };
    std::string text = escaped(output) + ":";
    for (const std::string& f : files)
        text += " \\\n  " + escaped(f);
    if (std::optional<std::string> failed = ReplaceFile(depfile, text + "\n"))
        Fail(*failed, "cannot write");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> includeDirs, args;
    std::string depfile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "-I" || a == "--depfile") && i + 1 < argc)
            (a == "-I" ? includeDirs.emplace_back() : depfile) = argv[++i];
        else
            args.push_back(a);
    }
    if (args.size() != 4) {
        std::cerr << "usage: vexilo-rc [-I DIR]... [--depfile FILE] SCRIPT OUTPUT MODULE SYMBOL\n";
        return 2;
    }
    const std::string& script = args[0];
    Sources sources(includeDirs);
    Names names;
    std::string src = LoadScript(script, sources, names, 0);
    Lexer lx(src, script);
    Parser p(lx, Sources::DirectoryOf(script), sources, names);
    p.Parse();
    std::ostringstream out;
    p.Emit(out, args[2], args[3]);
    if (std::optional<std::string> failed = ReplaceFile(args[1], out.str()))
        Fail(*failed, "cannot write");
    if (!depfile.empty())
        WriteDependencies(depfile, args[1], sources.Files());
    return 0;
}
