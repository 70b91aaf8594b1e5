// Primitive generation (indexed triangle lists) and the upload to vertex and index buffers.
#include "platform/gl/Meshes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

namespace {

// Builds eight primitive shapes as indexed triangles on the CPU and keeps each of them, fine and
// coarse, in its own vertex array on the GPU. BuildPrimitive picks a recipe per type: the helpers
// append vertices and triangles to one shared Builder, and surfaces of revolution start as a
// profile of (radius, y) points that is swept around the y axis. The MeshLibrary constructor runs
// every type twice and uploads the results, and its destructor frees them. Both need the GL
// context to be current.
constexpr float kPi = 3.14159265358979f;

// Collects one mesh. Vertex returns the index that Tri and Quad expect, so vertices must be added
// before the triangles that use them. Indices are 16 bits wide, which limits a mesh to 65536
// vertices.
struct Builder {
    MeshData m;

    uint16_t Vertex(glm::vec3 p, glm::vec2 uv) {
        m.vertices.push_back({p, uv});
        return static_cast<uint16_t>(m.vertices.size() - 1);
    }
    // Degenerate triangles (at the poles of a revolved surface) are left out.
    void Tri(uint16_t a, uint16_t b, uint16_t c) {
        const glm::vec3 pa = m.vertices[a].position;
        // The cross product's length is twice the triangle's area. At a cone's apex two corners
        // coincide, so it is zero and the triangle is dropped; its vertices stay in the list,
        // which keeps index arithmetic such as Revolve's valid.
        if (glm::length(glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa)) < 1e-9f) return;
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Corners go around the face in order, counter-clockwise from outside; the split runs along
    // the diagonal a-c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// A surface of revolution around y: profile points (radius, y) from bottom to top.
void Revolve(Builder& b, const std::vector<glm::vec2>& profile, int segments) {
    // Indices are relative to what the builder already holds, so a shape can be put together from
    // several calls.
    const auto first = static_cast<uint16_t>(b.m.vertices.size());
    const int rows = static_cast<int>(profile.size());
    // Runs to segments inclusive: the last column lies where the first does but has u = 1 instead
    // of 0. Sharing the first column would squeeze the whole picture backwards into the last
    // segment.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * s / segments;
        for (int i = 0; i < rows; ++i) {
            const glm::vec2 p = profile[i];
            b.Vertex({p.x * std::sin(a), p.y, p.x * std::cos(a)}, {static_cast<float>(s) / segments, 0.5f - p.y});
        }
    }
    auto at = [&](int s, int i) { return static_cast<uint16_t>(first + s * rows + i); };
    // Angle 0 points along +z and grows towards +x, so with the profile going upwards these
    // corners turn counter-clockwise seen from outside. A profile listed from top to bottom would
    // turn the surface inside out.
    for (int s = 0; s < segments; ++s)
        for (int i = 0; i + 1 < rows; ++i) b.Quad(at(s, i), at(s + 1, i), at(s + 1, i + 1), at(s, i + 1));
}

// A flat disc closing a revolved side. It has its own rim vertices because its picture is
// projected along y, while the side's is wrapped around; the modulo joins the last segment to the
// first, as no seam is needed here.
void Cap(Builder& b, float y, float radius, int segments, bool up) {
    auto uv = [](const glm::vec3& p) { return glm::vec2(p.x + 0.5f, 0.5f - p.z); };
    const uint16_t c = b.Vertex({0, y, 0}, {0.5f, 0.5f});
    const auto first = static_cast<uint16_t>(b.m.vertices.size());
    for (int s = 0; s < segments; ++s) {
        const float a = 2 * kPi * s / segments;
        const glm::vec3 p(radius * std::sin(a), y, radius * std::cos(a));
        b.Vertex(p, uv(p));
    }
    for (int s = 0; s < segments; ++s) {
        const auto p0 = static_cast<uint16_t>(first + s), p1 = static_cast<uint16_t>(first + (s + 1) % segments);
        if (up)
            b.Tri(c, p0, p1);
        else
            b.Tri(c, p1, p0);
    }
}

// Yields steps + 1 points, both ends included: -90 to 90 degrees in 4 steps gives -90, -45, 0, 45
// and 90. Rising angles from -90 to 90 degrees give the bottom-to-top order Revolve needs.
std::vector<glm::vec2> Arc(float cy, float radius, float fromAngle, float toAngle, int steps) {
    std::vector<glm::vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * i / steps;
        out.push_back({radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return out;
}

void Cube(Builder& b) {
    // Each face: its centre direction n, and two in-face axes u (right) and v (up) with u x v = n.
    const glm::vec3 faces[6][3] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    // Four vertices of its own per face, 24 in all, let each face show the whole picture. For the
    // first face a is (-0.5, -0.5, 0.5) with uv (0, 1), the picture's lower left corner.
    for (const auto& f : faces) {
        const glm::vec3 n = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
        const uint16_t a = b.Vertex(n - u - v, {0, 1}), c = b.Vertex(n + u - v, {1, 1});
        const uint16_t d = b.Vertex(n + u + v, {1, 0}), e = b.Vertex(n - u + v, {0, 0});
        b.Quad(a, c, d, e);
    }
}

// Flat in the xz plane, both sides: the top maps the picture upright seen from above (+z up), the
// bottom mirrors it so that it reads the right way from below too.
void Flat(Builder& b, const std::vector<glm::vec3>& ring, bool fan) {
    // Each side gets its own vertices since their u differs: a point at x = 0.5 has u = 1 on top
    // and 0 below.
    for (int side = 0; side < 2; ++side) {
        auto uv = [&](const glm::vec3& p) { return glm::vec2(side == 0 ? p.x + 0.5f : 0.5f - p.x, 0.5f - p.z); };
        const uint16_t c = fan ? b.Vertex({0, 0, 0}, uv({0, 0, 0})) : 0;
        const auto first = static_cast<uint16_t>(b.m.vertices.size());
        for (const glm::vec3& p : ring) b.Vertex(p, uv(p));
        const int n = static_cast<int>(ring.size());
        for (int i = 0; i < n; ++i) {
            // Without a centre the ring is fanned from its first vertex, giving n - 2 triangles: a
            // quad yields 0, 1, 2 and 0, 2, 3. With a centre there are n, the last one wrapping
            // around.
            if (!fan && i >= n - 2) break;
            const uint16_t a = fan ? c : first;
            const auto q0 = static_cast<uint16_t>(first + (fan ? i : i + 1));
            const auto q1 = static_cast<uint16_t>(first + (fan ? (i + 1) % n : i + 2));
            // The ring turns from +x towards +z, which is clockwise seen from above, so the top
            // swaps the last two corners and the bottom keeps the ring's order.
            if (side == 0)
                b.Tri(a, q1, q0);
            else
                b.Tri(a, q0, q1);
        }
    }
}

}  // namespace

// The coarse flag changes only the curved solids; Cube, Quad and Disc come out the same either
// way.
MeshData BuildPrimitive(PrimitiveType type, bool coarse) {
    Builder b;
    const int round = coarse ? 8 : 14;  // segments around curved primitives
    switch (type) {
        case PrimitiveType::Cube:
            Cube(b);
            break;
        case PrimitiveType::Sphere:
            Revolve(b, Arc(0.0f, 0.5f, -kPi / 2, kPi / 2, coarse ? 4 : 7), coarse ? 8 : 12);
            break;
        case PrimitiveType::Cylinder:
            Revolve(b, {{0.5f, -0.5f}, {0.5f, 0.5f}}, round);
            Cap(b, 0.5f, 0.5f, round, true);
            Cap(b, -0.5f, 0.5f, round, false);
            break;
        case PrimitiveType::Cone:
            Revolve(b, {{0.5f, -0.5f}, {0.0f, 0.5f}}, round);
            Cap(b, -0.5f, 0.5f, round, false);
            break;
        case PrimitiveType::Capsule: {
            const int steps = coarse ? 2 : 3;
            std::vector<glm::vec2> profile = Arc(-0.25f, 0.25f, -kPi / 2, 0.0f, steps);
            // The lower arc ends at (0.25, -0.25) and the upper one starts at (0.25, 0.25), so the
            // profile step between them becomes the straight wall.
            for (const glm::vec2& p : Arc(0.25f, 0.25f, 0.0f, kPi / 2, steps)) profile.push_back(p);
            Revolve(b, profile, coarse ? 8 : 12);
            break;
        }
        case PrimitiveType::Torus: {
            // The tube's cross-section, counter-clockwise in (radius, y) so that its faces point out.
            const int tube = coarse ? 5 : 8;
            std::vector<glm::vec2> profile;
            for (int i = 0; i <= tube; ++i) {
                // Starts at the tube's underside and goes by way of the outer edge, at radius 0.5,
                // over the top and back through the inner edge at 0.2. The last point repeats the
                // first to close the tube.
                const float a = -kPi / 2 + 2 * kPi * i / tube;
                profile.push_back({0.35f + 0.15f * std::cos(a), 0.15f * std::sin(a)});
            }
            Revolve(b, profile, coarse ? 10 : 16);
            break;
        }
        case PrimitiveType::Quad:
            Flat(b, {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, false);
            break;
        case PrimitiveType::Disc: {
            std::vector<glm::vec3> ring;
            for (int i = 0; i < 24; ++i) {
                const float a = 2 * kPi * i / 24;
                ring.push_back({0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a)});  // same turn as the quad's corners
            }
            Flat(b, ring, true);
            break;
        }
    }
    // A member of a local is not moved implicitly, so without the std::move both vectors would be
    // copied.
    return std::move(b.m);
}

MeshLibrary::MeshLibrary() {
    for (size_t i = 0; i < meshes_.size(); ++i) {
        // The first kCount slots are fine and the rest coarse, the layout Get indexes: slot 9 is
        // type 1, coarse. The enum's values must therefore run from 0 to kCount - 1.
        const MeshData d = BuildPrimitive(static_cast<PrimitiveType>(i % kCount), i >= kCount);
        GpuMesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        // Bound first because the vertex array records the attribute setup and the index buffer
        // binding that follow. Each attribute pointer also captures the vertex buffer bound at the
        // time of the call.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)),
                     d.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint16_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(d.indices.size());
    }
    // Unbound so that a later index buffer binding elsewhere cannot replace the one stored in the
    // last mesh.
    glBindVertexArray(0);
}

MeshLibrary::~MeshLibrary() {
    for (GpuMesh& m : meshes_) {
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

}  // namespace platform
