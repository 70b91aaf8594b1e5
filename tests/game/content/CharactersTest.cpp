// The characters the game can show against fonts/characters.txt, the list its fonts are cut down to at
// build time: every string literal in the engine's and the game's code and every text in the content must
// be listed (a missing one is named with its place), and the faces the game draws with hold a glyph for
// each listed character. The literals are read as the compiler reads them (escapes, raw strings, comments
// and character literals), which the first cases pin down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD, as the text
// rasters read it.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        bool ok = extra >= 0 && i + extra < text.size();
        char32_t cp = ok ? (extra == 0 ? c : c & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = cp << 6 | (b & 0x3F);
        }
        out += ok ? cp : U'\uFFFD';
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::string Describe(char32_t cp) {
    std::string glyph;
    AppendUtf8(glyph, cp);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return "'" + glyph + "' (" + code + ")";
}

struct Literal {
    std::string text;  // as the compiler makes it: escapes decoded, UTF-8
    int line = 0;
};

// The string literals of a C++ source, with the line each starts on.
std::vector<Literal> StringLiterals(const std::string& src) {
    std::vector<Literal> out;
    int line = 1;
    size_t i = 0;
    const auto at = [&](size_t k) { return k < src.size() ? src[k] : '\0'; };
    const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && at(i + 1) == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (c == '/' && at(i + 1) == '*') {
            i += 2;
            while (i < src.size() && !(src[i] == '*' && at(i + 1) == '/')) line += src[i++] == '\n';
            i += 2;
        } else if (c == '\'') {
            // A digit separator (1'000) sits inside a number; anything else opens a character literal.
            if (i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1]))) {
                ++i;
                continue;
            }
            for (++i; i < src.size() && src[i] != '\'' && src[i] != '\n'; ++i)
                if (src[i] == '\\') ++i;
            ++i;
        } else if (c == '"') {
            // A raw string's R comes just before its quote (after an optional u8, u, U or L).
            const bool raw = i > 0 && src[i - 1] == 'R' &&
                             (i < 2 || !wordChar(src[i - 2]) || src[i - 2] == '8' || src[i - 2] == 'u' ||
                              src[i - 2] == 'U' || src[i - 2] == 'L');
            Literal lit;
            lit.line = line;
            ++i;
            if (raw) {
                const size_t open = src.find('(', i);
                if (open == std::string::npos) break;
                const std::string close = ")" + src.substr(i, open - i) + "\"";
                const size_t end = src.find(close, open);
                if (end == std::string::npos) break;
                lit.text = src.substr(open + 1, end - open - 1);
                for (char ch : src.substr(i, end + close.size() - i)) line += ch == '\n';
                i = end + close.size();
                out.push_back(lit);
                continue;
            }
            while (i < src.size() && src[i] != '"' && src[i] != '\n') {
                if (src[i] != '\\') {
                    lit.text += src[i++];
                    continue;
                }
                const char e = at(i + 1);
                i += 2;
                if (e == 'u' || e == 'U') {
                    const size_t digits = e == 'u' ? 4 : 8;
                    AppendUtf8(lit.text, static_cast<char32_t>(std::stoul(src.substr(i, digits), nullptr, 16)));
                    i += digits;
                } else if (e == 'x') {
                    size_t n = 0;
                    while (std::isxdigit(static_cast<unsigned char>(at(i + n)))) ++n;
                    lit.text += static_cast<char>(std::stoul(src.substr(i, n), nullptr, 16));
                    i += n;
                } else if (e >= '0' && e <= '7') {
                    size_t n = 0;
                    while (n < 2 && at(i + n) >= '0' && at(i + n) <= '7') ++n;
                    lit.text += static_cast<char>(std::stoul(src.substr(i - 1, n + 1), nullptr, 8));
                    i += n;
                } else if (e == '\n') {
                    ++line;  // a line spliced by a backslash
                } else {
                    static const std::string from = "ntrabfv", to = "\n\t\r\a\b\f\v";
                    const size_t k = from.find(e);
                    lit.text += k == std::string::npos ? e : to[k];
                }
            }
            ++i;
            out.push_back(lit);
        } else {
            ++i;
        }
    }
    return out;
}

// Every string in a JSON document (keys aside) with its JSON pointer.
void JsonStrings(const nlohmann::json& value, const std::string& pointer,
                 std::vector<std::pair<std::string, std::string>>& out) {
    if (value.is_string()) {
        out.emplace_back(pointer, value.get<std::string>());
    } else if (value.is_array()) {
        for (size_t k = 0; k < value.size(); ++k) JsonStrings(value[k], pointer + "/" + std::to_string(k), out);
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) JsonStrings(item, pointer + "/" + key, out);
    }
}

const fs::path kSourceDir = SNACKLINE_SOURCE_DIR;

// The listed characters: every line of the list but its notes (# ...), line breaks aside.
std::set<char32_t> Listed() {
    std::set<char32_t> listed;
    std::istringstream in(ReadFile(kSourceDir / "fonts/characters.txt"));
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#"))
            for (char32_t cp : DecodeUtf8(line))
                if (cp != U'\r') listed.insert(cp);
    return listed;
}

// Fails for each character of the text that the list lacks (line breaks and tabs are layout, not glyphs).
void ExpectListed(const std::set<char32_t>& listed, const std::string& text, const std::string& where) {
    for (char32_t cp : DecodeUtf8(text))
        if (cp >= 0x20 && !listed.contains(cp))
            ADD_FAILURE() << Describe(cp) << " in " << where << " is not in fonts/characters.txt";
}

struct LexCase {
    const char* name;
    const char* source;
    std::vector<std::string> texts;
    std::vector<int> lines;
};

void PrintTo(const LexCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterLiterals : public testing::TestWithParam<LexCase> {};

TEST_P(CharacterLiterals, ReadAsTheCompilerReadsThem) {
    const LexCase& c = GetParam();
    std::vector<std::string> texts;
    std::vector<int> lines;
    for (const Literal& lit : StringLiterals(c.source)) {
        texts.push_back(lit.text);
        lines.push_back(lit.line);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterLiterals,
    testing::Values(
        LexCase{"Escapes", "Write(\"\\u2715 \\U0001F355\\x41\\101\\n\\\"\");", {"\u2715 \U0001F355AA\n\""}, {1}},
        LexCase{"Utf8Bytes", "a = \"\\xE2\\x9C\\x93 ok\";", {"\u2713 ok"}, {1}},
        LexCase{"Comments", "// \"no\"\n/* \"no\n\" */ x(\"yes\");", {"yes"}, {3}},
        LexCase{"CharacterLiterals", "q = '\"'; r = '\\''; s = \"after\";", {"after"}, {1}},
        LexCase{"DigitSeparators", "n = 1'000'000; t = \"\\u25B6\";", {"\u25B6"}, {1}},
        LexCase{"RawStrings",
                "j = R\"x(a \"b\"\n\u2713)x\"; k = u8R\"(c)\"; \"d\";",
                {"a \"b\"\n\u2713", "c", "d"},
                {1, 2, 2}},
        LexCase{"Prefixed", "u8\"\\u261D\" L\"w\"", {"\u261D", "w"}, {1, 1}}),
    [](const testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

TEST(Characters, TheListHoldsPrintableAsciiWhole) {
    const std::set<char32_t> listed = Listed();
    for (char32_t cp = 0x20; cp < 0x7F; ++cp) EXPECT_TRUE(listed.contains(cp)) << Describe(cp);
}

TEST(Characters, EveryStringInTheCodeIsListed) {
    const std::set<char32_t> listed = Listed();
    size_t literals = 0;
    for (const char* folder : {"src/game", "src/platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string rel = entry.path().lexically_relative(kSourceDir).generic_string();
            for (const Literal& lit : StringLiterals(ReadFile(entry.path()))) {
                ++literals;
                ExpectListed(listed, lit.text, rel + ":" + std::to_string(lit.line));
            }
        }
    }
    EXPECT_GT(literals, 1000u) << "the sources were read";
}

TEST(Characters, EveryTextInTheContentIsListed) {
    const std::set<char32_t> listed = Listed();
    size_t texts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SNACKLINE_CONTENT_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string rel = entry.path().lexically_relative(kSourceDir).generic_string();
        const nlohmann::json doc = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << rel;
        std::vector<std::pair<std::string, std::string>> strings;
        JsonStrings(doc, "", strings);
        for (const auto& [pointer, text] : strings) {
            ++texts;
            ExpectListed(listed, text, rel + " at " + pointer);
        }
    }
    EXPECT_GT(texts, 100u) << "the content was read";
}

// The faces the desktop draws with (the build's cut, else the system's) hold every listed character.
TEST(Characters, TheFontsDrawEveryListedCharacter) {
    const std::string cutDir = SNACKLINE_SUBSET_FONT_DIR;
    const fs::path dir = cutDir.empty() ? fs::path("/usr/share/fonts/truetype/dejavu") : fs::path(cutDir);
    const std::set<char32_t> listed = Listed();
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const std::string bytes = ReadFile(dir / face);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        stbtt_fontinfo info{};
        ASSERT_TRUE(!bytes.empty() && stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)))
            << (dir / face).string();
        for (char32_t cp : listed)
            EXPECT_NE(stbtt_FindGlyphIndex(&info, static_cast<int>(cp)), 0) << Describe(cp) << " in " << face;
    }
}

}  // namespace
