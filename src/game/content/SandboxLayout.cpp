// Reading the sandbox's list of pieces.
#include "game/content/SandboxLayout.h"

#include <nlohmann/json.hpp>

#include "game/content/FileRead.h"
#include "game/content/TemplateLookup.h"

namespace snackline {

namespace {

// Why a name cannot be laid; empty when it can.
std::string PieceProblem(const TemplateLookup& templates, const std::string& name) {
    // The returned text is both verdict and message: the caller lays the name only when it is
    // empty. An unknown name and a known template of another kind, such as a Gate, get different
    // messages.
    const std::optional<TemplateFacts> info = templates.Find(name);
    if (!info) return "no template named \"" + name + "\" (the piece is left out)";
    if (info->kind != TemplateKind::Piece)
        return "the template " + name + " is not a track piece with start and end markers (it is left out)";
    return {};
}

// Appends the accepted names in list order, repeats included. Problems carry the index in the
// file's list, which runs ahead of the index in layout.chunks once an entry has been left out.
void ReadChunks(const nlohmann::ordered_json& list, const std::string& file, const TemplateLookup& templates,
                SandboxLayout& layout, std::vector<ContentProblem>& problems) {
    if (!list.is_array()) {
        problems.push_back({file, "chunks", "must be a list of piece template names"});
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "chunks[" + std::to_string(i) + "]";
        // The cap counts accepted names, so entries left out use up no room. Once 500 are
        // accepted, one further entry of whatever kind is reported and ends the reading, giving
        // one problem instead of one per surplus entry.
        if (layout.chunks.size() == kMaxSandboxPieces) {
            problems.push_back(
                {file, where, "more than " + std::to_string(kMaxSandboxPieces) + " pieces (the rest are left out)"});
            return;
        }
        if (!list[i].is_string()) {
            problems.push_back({file, where, "not a template name (it is left out)"});
            continue;
        }
        const std::string name = list[i].get<std::string>();
        if (const std::string why = PieceProblem(templates, name); !why.empty())
            problems.push_back({file, where, why});
        else
            layout.chunks.push_back(name);
    }
}

}  // namespace

SandboxLayout ReadSandboxLayout(const std::string& contentDir, const TemplateLookup& templates,
                                std::vector<ContentProblem>& problems) {
    SandboxLayout layout;
    const std::string file = contentDir + "/sandbox.json";
    std::string text, error;
    switch (ReadSmallFile(file, kMaxContentFileSize, text, error)) {
        case FileReadStatus::Missing:
            return layout;
        case FileReadStatus::Unreadable:
            // Set on failure too, so that a file that cannot be read stays distinct from a missing
            // one, which leaves found false and adds no problem.
            layout.found = true;
            problems.push_back({file, "", error + " (no track is laid)"});
            return layout;
        case FileReadStatus::Ok:
            layout.found = true;
            break;
    }
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so the
    // check below covers it too.
    const auto root = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        problems.push_back({file, "", "is not a readable JSON object (no track is laid)"});
        return layout;
    }
    bool listed = false;
    for (const auto& item : root.items()) {
        if (item.key() == "chunks") {
            // Set before the value is examined: a "chunks" of the wrong type is reported once, not
            // also as missing, and an empty list passes without a problem.
            listed = true;
            ReadChunks(item.value(), file, templates, layout, problems);
        } else {
            problems.push_back({file, item.key(), "unknown key"});
        }
    }
    if (!listed) problems.push_back({file, "chunks", "missing (no track is laid)"});
    return layout;
}

}  // namespace snackline
