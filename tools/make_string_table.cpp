// Writes the English column of resources/strings.tsv as a C++ source defining
// quillon::EnglishText (resources/EnglishStrings.h), so that programs without Qt print the
// same texts as the window. Usage: make_string_table strings.tsv output.cpp
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The table's own escapes (\t, \n, \\) decoded, as app/TextTable.cpp reads them.
std::string Unescape(const std::string& raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const char next = raw[++i];
        switch (next) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += next; break;
        }
    }
    return out;
}

// A C string literal holding the bytes exactly: octal escapes for everything but plain ASCII.
std::string Literal(const std::string& text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s strings.tsv output.cpp\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::map<int, std::string> english;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::size_t end = line.find('\t', tab + 1);
        try {
            english[std::stoi(line.substr(0, tab))] = Unescape(line.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1));
        } catch (const std::exception&) {
            std::fprintf(stderr, "%s: %s: not a string id: %s\n", argv[0], argv[1], line.c_str());
            return 1;
        }
    }
    std::ostringstream out;
    out << "// Generated from resources/strings.tsv by tools/make_string_table; do not edit.\n"
        << "#include \"resources/EnglishStrings.h\"\n\nnamespace quillon {\nnamespace {\n\n"
        << "struct Text {\n    int id;\n    const char* english;\n};\n\nconstexpr Text kTexts[] = {\n";
    for (const auto& [id, text] : english)
        out << "    {" << id << ", " << Literal(text) << "},\n";
    out << "};\n\n} // namespace\n\nconst char* EnglishText(int id)\n{\n"
        << "    for (const Text& text : kTexts)\n        if (text.id == id)\n            return text.english;\n"
        << "    return \"\";\n}\n\n} // namespace quillon\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    return file.good() ? 0 : 1;
}
