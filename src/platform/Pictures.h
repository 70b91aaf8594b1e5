// The picture library: named pictures that UI images show. A picture is either pixels drawn by the
// game (RGBA, row-major, top row first) or a model: a snapshot of a template's renderers that the
// backend renders into a picture (foods, hands and pans on panels and shop tiles).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Render.h"

namespace platform {

struct ModelDrawItem {
    PrimitiveType mesh = PrimitiveType::Cube;
    Material material;
    glm::mat4 matrix{1.0f};  // relative to the model's root
};

struct ModelSnapshot {
    std::vector<ModelDrawItem> items;
    Vector3 viewDirection{0.3f, -0.6f, 1.0f};  // the camera looks along this, at the model's centre
    Color background{0, 0, 0, 0};
};

// Captures every renderer under root (active or not, so a template built under a hidden parent can be
// photographed without waking its components), in root-relative coordinates.
ModelSnapshot CaptureModel(GameObject& root);

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width*height*4 when drawn by the game
    bool isModel = false;
    ModelSnapshot model;
    uint64_t version = 0;  // bumped on every change, so backends know to re-upload
};

class PictureLibrary {
public:
    void AddImage(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    void AddModel(const std::string& name, ModelSnapshot model, int size = 256);
    // Drops a picture and frees its pixels; a backend lets its texture go at its next sync.
    void Remove(const std::string& name);
    const Picture* Find(const std::string& name) const;
    const std::map<std::string, Picture>& all() const { return pictures_; }
    // Counts the pictures removed, so that a backend looks for textures to let go only after a removal.
    uint64_t removals() const { return removals_; }

private:
    std::map<std::string, Picture> pictures_;
    uint64_t nextVersion_ = 1;
    uint64_t removals_ = 0;
};

}  // namespace platform
