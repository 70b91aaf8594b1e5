// The primitive meshes of the render model, generated at start-up and uploaded once. Every primitive
// fits the unit box centred on the origin: Cube 1x1x1, Sphere diameter 1, Cylinder and Cone radius
// 0.5 and height 1 (cone apex up), Capsule 0.5 wide and 1 tall, Torus lying flat (outer radius 0.5,
// tube radius 0.15), Quad 1x1 and Disc diameter 1 in the xz plane facing +y (two-sided).
// Meshes are indexed and share vertices; the shader shades each triangle with its own face normal,
// which gives the flat low-poly look. Curved primitives also come coarse, for objects that are small
// on screen: on a software GPU the cost of a frame is mostly the number of triangles.
#pragma once

#include "platform/gl/Gl.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"  // Render.h needs it complete
#include "platform/Render.h"

namespace platform {

struct MeshVertex {
    glm::vec3 position;
    glm::vec2 uv;
};

// Triangles wound counter-clockwise seen from outside (right-handed coordinates).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData BuildPrimitive(PrimitiveType type, bool coarse = false);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// Owns one vertex array per primitive; needs a current GL context for its whole life.
class MeshLibrary {
public:
    static constexpr int kCount = 8;
    MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;
    ~MeshLibrary();
    const GpuMesh& Get(PrimitiveType type, bool coarse = false) const {
        return meshes_[static_cast<size_t>(type) + (coarse ? kCount : 0)];
    }

private:
    std::array<GpuMesh, 2 * kCount> meshes_;
};

}  // namespace platform
