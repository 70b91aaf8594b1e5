// The 3D renderer. One shader for meshes (lit, unlit, blob shadow; optional picture or pattern) and
// one for the sky. Draw lists are kept between frames so that steady frames do not allocate.
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace platform {

namespace {

// The instance matrix takes locations 3 to 6, one per column, which is why the colour is at 7.
// Init and DrawLists set up the same numbers.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vRel;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vRel = w.xyz - uEye;
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

// Each triangle is shaded with its own normal, taken from the screen-space change of the position
// (relative to the eye, for precision far down the track). Modes: 0 lit, 1 unlit, 2 blob shadow (a soft
// disc). Texture modes: 0 none, 1 mesh uv, 2 world-space pattern. Flags: 1 rows bottom-up, 2 premultiplied.
const char* kMeshFs = R"(
in vec3 vRel;
in vec2 vUv;
flat in vec4 vColor;
uniform int uMode;
uniform int uTexMode;
uniform int uTexFlags;
uniform sampler2D uTex;
uniform vec3 uEye;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    if (uMode == 2) {
        float r = length(vUv - 0.5) * 2.0;  // the disc's uv is its xz plane
        fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.25, 1.0, r)));
        return;
    }
    vec3 n = normalize(cross(dFdx(vRel), dFdy(vRel)));
    if (dot(n, vRel) > 0.0) n = -n;  // towards the eye: only front faces are drawn
    vec4 base = vColor;
    if (uTexMode == 1) {
        vec2 uv = vUv;
        if ((uTexFlags & 1) != 0) uv.y = 1.0 - uv.y;
        vec4 t = texture(uTex, uv);
        if ((uTexFlags & 2) != 0 && t.a > 0.0) t.rgb /= t.a;
        base *= t;
    } else if (uTexMode == 2) {
        vec3 world = vRel + uEye;
        vec3 an = abs(n);
        vec2 p = an.y >= max(an.x, an.z) ? world.xz : (an.x >= an.z ? world.zy : world.xy);
        base *= texture(uTex, p * 0.5);
    }
    if (uMode == 1) {
        fragColor = base;
        return;
    }
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float hemi = mix(0.50, 0.68, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, normalize(-vRel)), 0.0), 3.0) * 0.18;
    vec3 c = base.rgb * (hemi + 0.45 * diffuse) + rim * vec3(0.85, 0.95, 1.0);
    fragColor = vec4(min(c, vec3(1.0)), base.a);
}
)";

// One triangle larger than the screen, made from the vertex number alone: ids 0, 1 and 2 give
// (-1,-1), (3,-1) and (-1,3). vT runs from 0 at the bottom edge of the view to 1 at the top.
const char* kSkyVs = R"(
out float vT;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1) * 4.0 - 1.0, float(gl_VertexID & 2) * 2.0 - 1.0);
    vT = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFs = R"(
in float vT;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uSkyBottom, uSkyTop, smoothstep(0.0, 1.0, vT)), 1.0); }
)";

// The direction the light travels, so the shader negates it before comparing it with a normal.
const glm::vec3 kLightDir = glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
constexpr float kNear = 0.2f, kFar = 1000.0f;
// A mesh whose radius on screen is below this many pixels is drawn with its coarse version.
constexpr float kCoarseRadiusPixels = 22.0f;

// Translation * rotation * scale, built directly: scaling the rotation's columns is the same as
// multiplying by a scale matrix on the right, without the full products.
glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    m[0] *= t.localScale().x;
    m[1] *= t.localScale().y;
    m[2] *= t.localScale().z;
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}

// Mirrors x after the look-at so that the view is left-handed like the game's coordinates.
glm::mat4 ViewMatrix(const glm::vec3& eye, const glm::vec3& target) {
    // An eye on its target gives no direction, so the view then looks along +z. Looking almost
    // straight up or down, the y axis is nearly parallel to the view and lookAt would degenerate,
    // so z serves as up.
    glm::vec3 dir = target - eye;
    if (glm::length(dir) < 1e-6f) dir = glm::vec3(0, 0, 1);
    const glm::vec3 up = std::abs(glm::normalize(dir).y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::lookAt(eye, eye + dir, up);
}

// Mixes the bits so that neighbouring inputs give unrelated outputs. The multiplications wrap,
// which is well defined for unsigned values.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A repeatable number in [0, 1) for value k of particle i. Each particle has eight slots, so k
// must stay within 0 to 7: particle 0 hashes 1 to 8, particle 1 hashes 9 to 16. The top 24 bits
// are kept because a float holds them exactly, so the result cannot round up to 1.
float Random01(uint32_t seed, int i, int k) {
    return (Hash(seed ^ Hash(static_cast<uint32_t>(i * 8 + k + 1))) >> 8) * (1.0f / 16777216.0f);
}

bool IsTransparent(const Color& c, const GlTexture* t) {
    return c.a < 0.999f || (t && t->hasAlpha);
}

}  // namespace

// Needs the GL context to be current still, as do the members that own GL objects.
GlRenderer::~GlRenderer() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Must succeed before anything is drawn, with the GL context current. On failure *error comes from
// the program that did not build, and the meshes and buffers are not made.
bool GlRenderer::Init(std::string* error) {
    if (!mesh_.Build(kMeshVs, kMeshFs, error) || !sky_.Build(kSkyVs, kSkyFs, error)) return false;
    uViewProj_ = mesh_.Uniform("uViewProj");
    uMode_ = mesh_.Uniform("uMode");
    uTexMode_ = mesh_.Uniform("uTexMode");
    uTexFlags_ = mesh_.Uniform("uTexFlags");
    uEye_ = mesh_.Uniform("uEye");
    uLightDir_ = mesh_.Uniform("uLightDir");
    uSkyTop_ = sky_.Uniform("uSkyTop");
    uSkyBottom_ = sky_.Uniform("uSkyBottom");
    // glUniform calls act on the program in use, so it is bound before the two values that stay
    // the same for all draws: the sampler on unit 0 and the light.
    glUseProgram(mesh_.id());
    glUniform1i(mesh_.Uniform("uTex"), 0);
    glUniform3fv(uLightDir_, 1, &kLightDir.x);
    meshes_ = std::make_unique<MeshLibrary>();
    glGenBuffers(1, &instanceVbo_);
    // The first kCount rounds take the full meshes and the next kCount the coarse ones, since
    // either kind may be drawn instanced.
    for (int t = 0; t < 2 * MeshLibrary::kCount; ++t) {
        glBindVertexArray(
            meshes_->Get(static_cast<PrimitiveType>(t % MeshLibrary::kCount), t >= MeshLibrary::kCount).vao);
        for (GLuint loc = 3; loc <= 7; ++loc) {
            // Only the enabling and the once-per-instance step are stored here; DrawLists sets the
            // pointers for each batch.
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
    }
    glBindVertexArray(0);
    instances_.reserve(1024);
    batches_.reserve(64);
    // The sky has no vertex data, but a core profile still wants a vertex array bound to draw.
    glGenVertexArrays(1, &emptyVao_);
    opaque_.reserve(512);
    transparent_.reserve(256);
    shadows_.reserve(256);
    blobs_.reserve(256);
    return true;
}

// Draws one frame into target_: clear, sky, then the objects gathered from both scenes. Afterwards
// labels_ holds the texts found, with the camera values they were seen with.
void GlRenderer::RenderScene(World& world, const GameArea& area, int drawableW, int drawableH,
                             const TextureLibrary& textures, bool hidden) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, drawableW, drawableH);
    // Clearing obeys the scissor box and the depth mask, so both are opened first; the bars around
    // the game area turn black too.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Emptied before the early return, so a hidden frame leaves no labels of the last one.
    labels_.items.clear();
    particles_ = !world.uiStyle.reducedMotion;
    if (hidden || area.w <= 0 || area.h <= 0) return;
    // The area is measured from the top and GL from the bottom: with a drawable 720 high, an area
    // at y 40 and 600 high starts at 80.
    const int glY = drawableH - area.y - area.h;
    glViewport(area.x, glY, area.w, area.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, glY, area.w, area.h);

    // The sky fills the area without touching depth, so whatever is drawn later covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(sky_.id());
    glUniform3f(uSkyTop_, 0.24f, 0.58f, 0.96f);
    glUniform3f(uSkyBottom_, 0.72f, 0.94f, 1.0f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    const CameraBrain& cam = world.cameras;
    // The clamp keeps the tangent below finite and above zero.
    const float fov = glm::radians(std::clamp(cam.fieldOfView, 1.0f, 170.0f));
    eye_ = cam.position;
    // The pixels one unit covers at distance 1; divide by the distance for others. An area 600
    // high with a 60 degree view gives about 520. AddRenderer needs this and eye_, so both are set
    // before collecting.
    pixelsPerUnit_ = area.h / (2.0f * std::tan(fov / 2));
    // Cleared, not freed, so the lists keep their capacity for the next frame.
    opaque_.clear();
    shadows_.clear();
    transparent_.clear();
    blobs_.clear();
    for (Scene* scene : {&world.persistentScene(), &world.activeScene()})
        for (GameObject* root : scene->roots())
            if (root->activeInHierarchy()) Collect(*root, glm::mat4(1.0f), textures);
    // Only after the whole walk, because a blob may still grow while the parts of its model are
    // visited.
    ShadowsFromBlobs();

    const glm::mat4 view = ViewMatrix(cam.position, cam.target);
    // The aspect is the fixed reference one, not area.w / area.h, so an area of another shape
    // would stretch the picture.
    const glm::mat4 proj = glm::perspective(fov, kReferenceWidth / kReferenceHeight, kNear, kFar);
    labels_.viewProj = proj * view;
    labels_.pixelsPerUnit = pixelsPerUnit_;
    labels_.eye = cam.position;
    DrawLists(view, proj, cam.position);
    glDisable(GL_SCISSOR_TEST);
}

// Walks the tree depth first, passing world matrices down, and sorts what it finds into the draw,
// blob and label lists. An object with a Canvas is left out together with its children.
void GlRenderer::Collect(GameObject& go, const glm::mat4& parent, const TextureLibrary& textures) {
    if (go.GetComponent<Canvas>()) return;
    const glm::mat4 m = parent * LocalMatrix(go.transform());
    for (const auto& c : go.components()) {
        if (c->destroyed() || !c->enabled()) continue;
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
            if (r->enabledRenderer) AddRenderer(*r, m, textures);
        } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
            // Particles get the position alone; the object's rotation and scale do not affect
            // them.
            if (ps->isPlaying() && particles_) AddParticles(*ps, glm::vec3(m[3]));
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            // The label keeps a pointer to the Text, so it must not be used after that component
            // is gone. The length of the y column is the object's world scale in height.
            if (!t->text.empty() && t->color.a > 0.0f)
                labels_.items.push_back({t, glm::vec3(m[3]), glm::length(glm::vec3(m[1]))});
        }
    }
    // Checking the child's own flag is enough, since the walk gets here only through active
    // parents.
    for (Transform* child : go.transform().children())
        if (child->gameObject().activeSelf()) Collect(child->gameObject(), m, textures);
}

void GlRenderer::AddRenderer(const MeshRenderer& r, const glm::mat4& objectMatrix, const TextureLibrary& textures) {
    glm::mat4 m = objectMatrix;
    if (auto* s = dynamic_cast<const SkinnedMeshRenderer*>(&r)) {
        Vector3 scale, offset;
        s->EvaluateShape(scale, offset);
        // Changes the copy for this mesh only, so children do not inherit the shape. The offset is
        // in the object's own axes and is not affected by the shape's scale.
        m = glm::translate(m, offset) * glm::scale(glm::mat4(1.0f), scale);
    }
    const GlTexture* tex = r.material.mainTexture.empty() ? nullptr : textures.Find(r.material.mainTexture);
    // Small on screen: the coarse mesh looks the same there.
    const float radius =
        0.5f * std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const float distance = glm::length(glm::vec3(m[3]) - eye_);
    // The same test as radius * pixelsPerUnit_ / distance < limit, without dividing by a distance
    // that may be 0. With 520 pixels per unit, a unit cube turns coarse beyond about 11.8 units.
    const bool coarse = radius * pixelsPerUnit_ < kCoarseRadiusPixels * distance;
    DrawItem item{&meshes_->Get(r.mesh, coarse), m, r.material.color, tex, r.material.unlit ? 1 : 0, 0.0f};
    // Transparent items need sorting by depth, opaque ones are grouped by state, hence two lists.
    if (IsTransparent(r.material.color, tex))
        transparent_.push_back(item);
    else
        opaque_.push_back(item);
    // Flat shapes cast no shadow. The parent transform is the group, so sibling parts can share
    // one blob.
    if (r.castShadow && r.mesh != PrimitiveType::Quad && r.mesh != PrimitiveType::Disc)
        AddShadow(m, r.transform().parent());
}

namespace {
constexpr float kShadowMaxHeight = 3.0f, kShadowMaxFootprint = 6.0f;
}

// Records the object's footprint on the ground, or widens the blob of an overlapping sibling, so
// that a model of many parts gets one shadow and not a stack of darkening ones.
void GlRenderer::AddShadow(const glm::mat4& m, const Transform* group) {
    // World-space half extents of the unit box under m.
    const glm::vec3 half = 0.5f * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
    // The sum of the absolute columns covers the box at any rotation: a unit cube turned 45
    // degrees about y has half.x = 0.5 * (0.707 + 0.707) = 0.707.
    const glm::vec3 pos(m[3]);
    if (pos.y < 0.0f || std::max(half.x, half.z) * 2 > kShadowMaxFootprint) return;  // below ground, or ground
    // These are ground rectangles: the y of each vec2 holds world z.
    const glm::vec2 lo(pos.x - half.x, pos.z - half.z), hi(pos.x + half.x, pos.z + half.z);
    const float bottom = pos.y - half.y;
    // The parts of one model were just visited: look back a little for an overlapping sibling.
    for (size_t i = blobs_.size(), looked = 0; i-- > 0 && looked < 32; ++looked) {
        Blob& b = blobs_[i];
        // Rectangles that merely touch count as overlapping.
        if (b.group != group || lo.x > b.hi.x || hi.x < b.lo.x || lo.y > b.hi.y || hi.y < b.lo.y) continue;
        // The blob becomes the union of both parts and keeps the lowest bottom, which decides the
        // shadow's height. It is not compared again with other blobs it may now reach.
        b.lo = glm::min(b.lo, lo);
        b.hi = glm::max(b.hi, hi);
        b.bottom = std::min(b.bottom, bottom);
        return;
    }
    blobs_.push_back({group, lo, hi, bottom});
}

void GlRenderer::ShadowsFromBlobs() {
    for (const Blob& b : blobs_) {
        const glm::vec2 size = b.hi - b.lo;
        // The footprint is checked again because merged parts can exceed the limit that each one
        // kept.
        if (b.bottom > kShadowMaxHeight || std::max(size.x, size.y) > kShadowMaxFootprint) continue;
        // A bottom below ground counts as 0. At 1.5 the lift is 0.5, so the blob is 1.45 times the
        // footprint with alpha 0.15; at 3 it has faded out.
        const float lift = std::clamp(b.bottom / kShadowMaxHeight, 0.0f, 1.0f);
        const float grow = 1.25f + 0.4f * lift;  // a higher object casts a wider, fainter blob
        glm::mat4 s(1.0f);
        s[0][0] = size.x * grow;
        s[2][2] = size.y * grow;
        const glm::vec2 c = 0.5f * (b.lo + b.hi);
        // Slightly above y = 0, so that ground at that height does not hide it.
        s[3] = glm::vec4(c.x, 0.012f, c.y, 1.0f);
        shadows_.push_back(
            {&meshes_->Get(PrimitiveType::Quad), s, Color(0.08f, 0.12f, 0.25f, 0.30f * (1 - lift)), nullptr, 2, 0});
    }
}

// Keeps no state per particle: each position is worked out afresh from the seed, the index and the
// time, so the same three always give the same picture.
void GlRenderer::AddParticles(const ParticleSystem& ps, const glm::vec3& origin) {
    const float dur = std::max(ps.duration, 1e-3f);
    const float t = std::clamp(ps.time(), 0.0f, dur);
    const float life = t / dur;
    Color c = ps.startColor;
    c.a *= 1.0f - life;
    // At the end of the duration the alpha reaches 0 and nothing needs drawing.
    if (c.a <= 0.0f) return;
    const GpuMesh* cube = &meshes_->Get(PrimitiveType::Cube);
    for (int i = 0; i < ps.count; ++i) {
        const float a = 6.2831853f * Random01(ps.seed(), i, 0);
        const float up = 0.2f + 0.8f * Random01(ps.seed(), i, 1);
        // Makes dir a unit vector whatever up is. As up is at least 0.2, every particle starts
        // upwards.
        const float side = std::sqrt(1.0f - up * up);
        const glm::vec3 dir(side * std::cos(a), up, side * std::sin(a));
        const float speed = ps.speed * (0.6f + 0.4f * Random01(ps.seed(), i, 2));
        glm::vec3 p = origin + dir * speed * t;
        // A fall of 3t² matches a constant downward acceleration of 6 units per second squared.
        p.y -= 3.0f * t * t;
        // The fixed 0.5 in y keeps the axis from being zero, which could not be normalised.
        const glm::vec3 axis =
            glm::normalize(glm::vec3(Random01(ps.seed(), i, 3) - 0.5f, 0.5f, Random01(ps.seed(), i, 4) - 0.5f));
        // Shrinks to 40% of the size by the end.
        const float size = ps.size * (1.0f - 0.6f * life);
        // Adding a, which differs between particles, keeps them from spinning in step.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(glm::angleAxis(t * 7.0f + a, axis));
        m = glm::scale(m, glm::vec3(size));
        transparent_.push_back({cube, m, c, nullptr, 0, 0.0f});
    }
}

// Draws the three lists in order: opaque, shadows, transparent. It uploads all instances at once,
// then issues one draw per batch. The caller binds the framebuffer and sets the viewport; depth
// test, blending and culling are off again on return.
void GlRenderer::DrawLists(const glm::mat4& view, const glm::mat4& proj, const glm::vec3& eye) {
    // Opaque items are grouped by state, and every run of items with the same state is one instanced
    // draw; transparent ones keep their back-to-front order.
    auto stateLess = [](const DrawItem& a, const DrawItem& b) {
        if (a.mode != b.mode) return a.mode < b.mode;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.mesh < b.mesh;
    };
    std::sort(opaque_.begin(), opaque_.end(), stateLess);
    // Visible points have negative view z, so sorting upwards puts the farthest first, as blending
    // needs.
    for (DrawItem& d : transparent_) d.depth = (view * d.model[3]).z;  // more negative is farther
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });

    instances_.clear();
    batches_.clear();
    int pass = 0;
    // Only neighbours with the same mesh, texture, mode and pass are joined, so the order of the
    // list holds. Items A, A, B give a batch at 0 with 2 instances and one at 2 with 1. A batch
    // points into its list, so the lists must not change until the drawing is done.
    auto build = [&](const std::vector<DrawItem>& list) {
        for (const DrawItem& d : list) {
            if (batches_.empty() || batches_.back().pass != pass || batches_.back().item->mesh != d.mesh ||
                batches_.back().item->texture != d.texture || batches_.back().item->mode != d.mode)
                batches_.push_back({&d, instances_.size(), 0, pass});
            ++batches_.back().count;
            instances_.push_back({d.model, glm::vec4(d.color.r, d.color.g, d.color.b, d.color.a)});
        }
    };
    build(opaque_);
    pass = 1;
    build(shadows_);
    pass = 2;
    build(transparent_);
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
    // Grows to the largest frame so far and never shrinks, so the store is asked for at a steady
    // size.
    instanceCapacity_ = std::max(bytes, instanceCapacity_);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr,
                 GL_STREAM_DRAW);  // a fresh store: no wait on the last frame
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    const glm::mat4 viewProj = proj * view;
    glUseProgram(mesh_.id());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(uEye_, 1, &eye.x);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the mirrored view turns outward faces clockwise
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    pass = 0;
    // Values no batch can have, so the first one sets every uniform and the texture.
    int mode = -1, texMode = -1, texFlags = -1;
    GLuint texture = ~0u;
    for (const Batch& b : batches_) {
        // Passes only go up, and an empty one has no batches, so the state is set on each change
        // and must be right when shadows are skipped.
        if (b.pass != pass) {
            pass = b.pass;
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target gathers coverage: a + old * (1 - a).
            // With the colour factors it would be a * a + old * (1 - a).
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended items are still hidden by opaque ones, but do not hide each other.
            glDepthMask(GL_FALSE);
            if (pass == 1) {
                // Pulls the shadows towards the eye in depth, so they win against the ground just
                // beneath them.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -4.0f);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
        const DrawItem& d = *b.item;
        glBindVertexArray(d.mesh->vao);
        // The draw call has no first-instance argument, so the five pointers are moved to the
        // batch's first instance instead. They are read from instanceVbo_, which must still be the
        // bound array buffer.
        for (GLuint i = 0; i < 5; ++i) {
            const size_t offset = i < 4 ? offsetof(Instance, model) + size_t{16} * i : offsetof(Instance, color);
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(b.start * sizeof(Instance) + offset));
        }
        // Each of these remembers the value as it sets it, so runs of batches with the same state
        // skip the call.
        if (d.mode != mode) glUniform1i(uMode_, mode = d.mode);
        const int tm = d.texture ? (d.texture->pattern ? 2 : 1) : 0;
        if (tm != texMode) glUniform1i(uTexMode_, texMode = tm);
        const int tf = d.texture ? (d.texture->flipY ? 1 : 0) | (d.texture->premultiplied ? 2 : 0) : 0;
        if (tf != texFlags) glUniform1i(uTexFlags_, texFlags = tf);
        const GLuint id = d.texture ? d.texture->id : 0;
        if (id != texture) glBindTexture(GL_TEXTURE_2D, texture = id);
        glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.count));
    }
    // Still enabled here when the shadows were the last pass.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Draws a snapshot into the framebuffer the caller has bound, with a camera placed so that the
// whole model fits. It reuses the scene's lists, so it must not run while a scene is being
// collected or drawn.
void GlRenderer::RenderModel(const ModelSnapshot& model, int w, int h, const TextureLibrary& textures) {
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    const Color& bg = model.background;
    // The background is multiplied by its alpha, which suits the blending above: the target then
    // holds premultiplied colour.
    glClearColor(bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (model.items.empty()) return;

    // Starts inside out, so the first corner sets both ends.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const ModelDrawItem& it : model.items)
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the sides: 5 gives (0.5, -0.5, 0.5).
            const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            const glm::vec3 p(it.matrix * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    const glm::vec3 centre = 0.5f * (lo + hi);
    // The sphere around the bounds, so the fit does not depend on the viewing direction. The
    // minimum keeps the distance above 0 for a model of no size.
    const float radius = std::max(0.5f * glm::length(hi - lo), 1e-3f);
    glm::vec3 dir = model.viewDirection;
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
    const float fovY = glm::radians(30.0f);
    const float aspect = static_cast<float>(w) / static_cast<float>(std::max(h, 1));
    // A picture taller than wide is limited by its width: at 100 x 200 the half angle drops from
    // 15 to about 7.6 degrees.
    const float halfFov = aspect < 1.0f ? std::atan(std::tan(fovY / 2) * aspect) : fovY / 2;
    // The sine, not the tangent, because the edge of the view must touch the sphere, not its
    // middle section. At 15 degrees the eye stands about 3.86 radii away.
    const float dist = radius / std::sin(halfFov);
    const glm::vec3 eye = centre - dir * dist;
    const glm::mat4 view = ViewMatrix(eye, centre);
    // The planes lie 1.5 radii either side of the centre, which holds the sphere with room to
    // spare and spends the depth precision on the model.
    const glm::mat4 proj = glm::perspective(fovY, aspect, std::max(dist - radius * 1.5f, 0.01f), dist + radius * 1.5f);

    opaque_.clear();
    // Nothing refills this list here; without the clear, the last scene's shadows would be drawn
    // under the model.
    shadows_.clear();
    transparent_.clear();
    for (const ModelDrawItem& it : model.items) {
        const GlTexture* tex = it.material.mainTexture.empty() ? nullptr : textures.Find(it.material.mainTexture);
        DrawItem item{&meshes_->Get(it.mesh), it.matrix, it.material.color, tex, it.material.unlit ? 1 : 0, 0.0f};
        (IsTransparent(it.material.color, tex) ? transparent_ : opaque_).push_back(item);
    }
    DrawLists(view, proj, eye);
}

}  // namespace platform
