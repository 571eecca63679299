// vexilo-helpc: the help compiler. Reads a help project (a list of HTML
// pages in the order of the contents) and writes a C++ source that defines
// the help file's HelpBook (platform/winhelp.h).
//
//   vexilo-helpc PROJECT.hpj OUT.cpp SYMBOL
//
// The project file:
//   ; comment
//   [OPTIONS]
//   FILE=VEXILO.HLP        the help file's name, as programs ask for it
//   TITLE=Vexilo Help      the viewer's caption
//   CONTENTS=contents      the contents page
//   [FILES]
//   contents.html          one page per line, in the order of the contents
//
// Each page gives its title in <title>, its search keywords in
// <meta name="keywords" content="one; two">, and optionally a context
// number in <meta name="context" content="12">. The compiler checks that
// every page has a title, that every link to a page of the help names a
// page of the project, and that every "#anchor" of such a link is an id in
// its page; a fault stops the build with the file and the reason.
#include "tools/codegen/cpp_literal.h"
#include "tools/codegen/replace_file.h"

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Page {
    std::string file, name, title, keywords, html;
    int context = 0;
    std::set<std::string> ids;
};

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return "";
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::string Decode(std::string s) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (auto& e : entities)
        for (std::size_t p; (p = s.find(e.first)) != std::string::npos;)
            s.replace(p, std::string(e.first).size(), e.second);
    return s;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int Fail(const std::string& where, const std::string& why) {
    std::cerr << where << ": error: " << why << "\n";
    return 1;
}

std::string Meta(const std::string& html, const std::string& name) {
    std::regex re("<meta\\s+name=\"" + name + "\"\\s+content=\"([^\"]*)\"\\s*/?>",
                  std::regex::icase);
    std::smatch m;
    return std::regex_search(html, m, re) ? Decode(m[1].str()) : std::string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: vexilo-helpc PROJECT.hpj OUT.cpp SYMBOL\n";
        return 2;
    }
    std::string project = argv[1], outPath = argv[2], symbol = argv[3];
    std::string dir = project.substr(0, project.find_last_of('/') + 1);

    std::string text;
    if (!ReadFile(project, text))
        return Fail(project, "cannot read the project");
    std::map<std::string, std::string> options;
    std::vector<std::string> files;
    std::string section;
    std::istringstream lines(text);
    int lineNo = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNo;
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            section = line;
            continue;
        }
        if (section == "[OPTIONS]") {
            std::size_t eq = line.find('=');
            if (eq == std::string::npos)
                return Fail(project + ":" + std::to_string(lineNo), "an option needs \"=\"");
            options[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
        } else if (section == "[FILES]") {
            files.push_back(line);
        } else {
            return Fail(project + ":" + std::to_string(lineNo), "a line outside the sections");
        }
    }
    for (const char* o : {"FILE", "TITLE", "CONTENTS"})
        if (options[o].empty())
            return Fail(project, std::string("the option ") + o + " is missing");
    if (files.empty())
        return Fail(project, "no pages");

    std::vector<Page> pages;
    std::map<std::string, std::size_t> byName;
    for (const std::string& f : files) {
        Page p;
        p.file = f;
        p.name = f.substr(0, f.rfind(".html"));
        if (p.name == f || p.name.find('/') != std::string::npos)
            return Fail(project, f + " is not a page name of the form NAME.html");
        if (!ReadFile(dir + f, p.html))
            return Fail(dir + f, "cannot read the page");
        std::smatch m;
        if (!std::regex_search(p.html, m,
                               std::regex("<title>([^<]*)</title>", std::regex::icase)) ||
            Trim(m[1].str()).empty())
            return Fail(dir + f, "the page has no <title>");
        p.title = Decode(Trim(m[1].str()));
        p.keywords = Meta(p.html, "keywords");
        std::string context = Meta(p.html, "context");
        p.context = context.empty() ? 0 : std::stoi(context);
        std::regex idRe("\\s(?:id|name)=\"([^\"]+)\"");
        for (auto it = std::sregex_iterator(p.html.begin(), p.html.end(), idRe);
             it != std::sregex_iterator(); ++it)
            p.ids.insert((*it)[1].str());
        if (byName.count(p.name))
            return Fail(project, f + " is listed twice");
        byName[p.name] = pages.size();
        pages.push_back(std::move(p));
    }
    if (!byName.count(options["CONTENTS"]))
        return Fail(project, "the contents page " + options["CONTENTS"] + " is not listed");

    // Every link inside the help must reach a page and an anchor of it.
    std::regex linkRe("href=\"([^\"]*)\"", std::regex::icase);
    for (const Page& p : pages)
        for (auto it = std::sregex_iterator(p.html.begin(), p.html.end(), linkRe);
             it != std::sregex_iterator(); ++it) {
            std::string target = (*it)[1].str();
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
                continue;
            std::string file = target.substr(0, target.find('#'));
            std::string anchor =
                target.find('#') == std::string::npos ? "" : target.substr(target.find('#') + 1);
            const Page* to = &p;
            if (!file.empty()) {
                std::string name = file.substr(0, file.rfind(".html"));
                auto found = byName.find(name);
                if (name == file || found == byName.end())
                    return Fail(dir + p.file,
                                "a link to a page that is not in the help: " + target);
                to = &pages[found->second];
            }
            if (!anchor.empty() && !to->ids.count(anchor))
                return Fail(dir + p.file, "a link to an anchor that is not there: " + target);
        }

    std::ostringstream out;
    out << "// Written by vexilo-helpc from " << project << ". Do not edit.\n";
    out << "#include \"platform/winhelp.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < pages.size(); ++i)
        out << "const char kPage" << i << "[] =\n    " << CppStringLiteral(pages[i].html, true)
            << ";\n\n";
    out << "const HelpPage kPages[] = {\n";
    for (std::size_t i = 0; i < pages.size(); ++i)
        out << "    {" << CppStringLiteral(pages[i].name) << ", "
            << CppStringLiteral(pages[i].title) << ", " << CppStringLiteral(pages[i].keywords)
            << ", " << pages[i].context << ", kPage" << i << "},\n";
    out << "};\n\n} // namespace\n\n";
    out << "extern const HelpBook " << symbol << ";\n";
    out << "const HelpBook " << symbol << " = {" << CppStringLiteral(options["FILE"]) << ", "
        << CppStringLiteral(options["TITLE"]) << ", " << CppStringLiteral(options["CONTENTS"])
        << ", kPages, sizeof kPages / sizeof kPages[0]};\n";

    if (std::optional<std::string> failed = ReplaceFile(outPath, out.str()))
        return Fail(*failed, "cannot write the output");
    return 0;
}
