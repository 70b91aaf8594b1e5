// A problem found in the content folder, named by file and place; shared by every reader of authored
// files (catalogue, layouts, ads settings, links) and printed by `snackline content check`.
#pragma once

#include <cstdint>
#include <string>

namespace snackline {

// Content files are small: a bigger one is refused rather than read.
constexpr std::uintmax_t kMaxContentFileSize = 1024 * 1024;

struct ContentProblem {
    std::string file;
    std::string where;  // a JSON path such as "InGameItems[2].variations[1]"; empty for the whole file
    std::string what;
    // "<file>: <where>: <what>" on one line: control characters taken from the content are escaped.
    std::string ToString() const;
};

}  // namespace snackline
