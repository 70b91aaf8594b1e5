// The one check of a controller's controls, made where its scene's layout hands them over: a layout that
// leaves a control out is a fault of the build, reported there by name, not a part of the interface
// skipped without a word in some later frame.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace snackline {

// A control by the name of its field, and the object (or component) the layout built for it.
using NamedControl = std::pair<const char*, const void*>;

// Throws std::logic_error naming every control of `owner` that is null, in the order given.
inline void RequireControls(const char* owner, const std::vector<NamedControl>& controls) {
    std::string missing;
    for (const auto& [name, control] : controls)
        if (!control) missing += std::string(missing.empty() ? "" : ", ") + name;
    if (!missing.empty()) throw std::logic_error(std::string(owner) + ": the layout built no " + missing);
}

}  // namespace snackline
