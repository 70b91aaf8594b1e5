// One line per content problem, whatever the content holds.
#include "game/content/ContentProblem.h"

#include <cstdio>

namespace snackline {

namespace {

// Names quoted from a file (keys, template names, layout names) may hold line breaks.
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string ContentProblem::ToString() const {
    std::string s = file;
    if (!where.empty()) s += ": " + where;
    return OneLine(s + ": " + what);
}

}  // namespace snackline
