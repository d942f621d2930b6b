/*
 * Renders a world's frame with OpenGL 3.3 or OpenGL ES 3.0. Create checks the context and fills
 * State with programs, meshes and buffers. Render gathers the meshes once, draws the shadow map,
 * draws the cameras to the screen picture or to render textures, resolves multisampling, paints
 * the canvas on top and copies the result to the window. Device copies are cached in State by the
 * address or size of their source, and EvictUnused drops stale ones at the end of a frame.
 * ReadPixels returns the finished picture Render left in `frame`.
 */
#include "engine/render/gl/OpenGlBackend.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/internal/BillboardRenderer.h"
#include "engine/render/gl/internal/CanvasRenderer.h"
#include "engine/render/gl/internal/GlFramebuffer.h"
#include "engine/render/gl/internal/GlMesh.h"
#include "engine/render/gl/internal/GlProgram.h"
#include "engine/render/gl/internal/GlTexture.h"
#include "engine/render/gl/internal/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine::gl {

namespace {

// Frames a device copy of a texture or a stretched capsule stays after its last use.
constexpr std::uint64_t KeepFrames = 600;

const Color DefaultSurface{0.78f, 0.78f, 0.78f, 1.0f};
// These three sky colours are the initial values in Sun and stay in force when no light shines.
const glm::vec3 Zenith{0.30f, 0.52f, 0.85f};
const glm::vec3 Horizon{0.78f, 0.85f, 0.92f};
const glm::vec3 Ground{0.42f, 0.40f, 0.37f};

glm::vec3 Vec(const Vector3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
glm::vec4 Rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
glm::quat Quat(const Quaternion& q) {
    // glm's constructor takes w first, unlike the usual x, y, z, w order.
    return glm::quat(q.w, q.x, q.y, q.z);
}

// Local to world through the parents: position, rotation and scale of each level.
glm::mat4 WorldMatrix(const GameObject& object) {
    const Transform& t = object.GetTransform();
    // Read right to left: scale, then rotate, then move, then the parent's matrix. The walk to the
    // root is repeated at each call, so deep hierarchies cost more per object.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), Vec(t.LocalPosition())) *
                      glm::mat4_cast(Quat(t.LocalRotation())) *
                      glm::scale(glm::mat4(1.0f), Vec(t.LocalScale()));
    return object.Parent() ? WorldMatrix(*object.Parent()) * local : local;
}

// World to view: the camera's own axes, +Z forward, no scale.
glm::mat4 ViewMatrix(const Transform& t) {
    // The conjugate of a unit quaternion is its inverse. Moving the camera to the origin first and
    // then undoing its turn inverts its placement in the world.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(Quat(t.Rotation())));
    return rotation * glm::translate(glm::mat4(1.0f), -Vec(t.Position()));
}

// Perspective for a view looking along +Z (our left-handed frame): clip w is the depth.
glm::mat4 Projection(const Camera& camera) {
    // The limits keep the divisions below valid: near stays above zero, far stays beyond near, and
    // the angle's tangent is neither zero nor infinite.
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane + 0.01f);
    const float f = 1.0f / std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    glm::mat4 p(0.0f);
    // Uses the aspect stored in the camera, which DrawView sets from its target just before
    // calling this.
    p[0][0] = f / camera.aspect;
    p[1][1] = f;
    // Maps near to -1 and far to 1 after the division by w. With near 1 and far 3 the two terms
    // are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, and depth 3 gives (6 - 3) / 3 = 1.
    p[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    p[3][2] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    p[2][3] = 1.0f;
    return p;
}

// The settings of a texture that its device copy was made from. TextureFor compares them by value
// to notice a texture edited in place.
struct Recipe {
    int width, height, cells;
    TexturePattern pattern;
    Color color, color2;
    friend bool operator==(const Recipe&, const Recipe&) = default;
};

Recipe RecipeOf(const Texture& t) {
    return {t.width, t.height, t.cells, t.pattern, t.color, t.color2};
}

// One mesh to draw this frame; its matrices, colour and tiling are in the frame's instance
// records at the same index.
struct DrawItem {
    // Borrowed from unitMeshes or capsules, which hold meshes by pointer, so adding another
    // capsule does not move this one. Eviction waits until the frame's drawing is over.
    const GlMesh* mesh;
    const Texture* texture; // null: plain white
    glm::vec3 position;     // world
    int layer;
    bool castShadows;
    bool transparent;
};

// Items [first, end) that `take` accepts and that draw as copies of `first`'s mesh with its
// texture (when `sameTexture`): the run one instanced call draws. Order is kept, so the
// picture is the one drawing them one by one would give.
template <class Take>
std::size_t RunEnd(const std::vector<DrawItem>& items, std::size_t first, bool sameTexture, Take take) {
    // The item at `first` is not tested, so the caller has to have accepted it already. Only
    // neighbours join: meshes A, A, B, A make runs of 2, 1 and 1.
    std::size_t end = first + 1;
    while (end < items.size() && take(items[end]) && items[end].mesh == items[first].mesh &&
           (!sameTexture || items[end].texture == items[first].texture))
        ++end;
    return end;
}

// A sort key for far-to-near order that is a strict order: a distance that is not a number
// (an object placed at infinity or NaN) goes first, as the farthest.
float FarFirstKey(float distance) {
    return std::isnan(distance) ? std::numeric_limits<float>::infinity() : distance;
}

// The light values one frame uses, whether they come from a Light or from defaults. `shadows` only
// says that the light wants them; DrawShadowMap decides whether there are any.
struct Sun {
    glm::vec3 toLight;
    glm::vec3 color;
    glm::vec3 ambientSky, ambientGround;
    bool shadows;
    glm::vec3 zenith = Zenith, horizon = Horizon, ground = Ground; // the sky; fog takes the horizon's colour
    float fogDensity = -1.0f;                                      // below 0: the renderer's own
};

} // namespace

// Everything the backend keeps between frames. The caches own their device objects, while the
// vectors further down are refilled each frame and kept for their room.
struct OpenGlBackend::State {
    OpenGlSettings settings;
    // Declared before the device objects, so it is released after them: members are destroyed in
    // reverse order.
    std::shared_ptr<void> keepAlive;
    ShaderDialect dialect = ShaderDialect::Desktop;
    std::string description;

    std::unique_ptr<GlProgram> lit, shadow, sky, canvas, billboard, copy;
    std::unique_ptr<BillboardRenderer> billboards;
    std::unique_ptr<CanvasRenderer> canvasRenderer;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<GlTexture> white;
    // The finished single-sample picture at screen size, which the canvas is painted on, the
    // window shows and ReadPixels reads.
    std::unique_ptr<GlFramebuffer> frame;
    std::unique_ptr<GlFramebuffer> views;   // multisampled screen views, resolved into `frame`
    std::unique_ptr<GlFramebuffer> leaving; // the old scene's last picture, during a scene fade
    // True while `leaving` holds a picture for a running fade. Render clears it once the opacity
    // reaches zero, though the framebuffer stays for reuse.
    bool leavingKept = false;
    // 0 means no multisampling. It also becomes 0 when the device refuses the multisampled target,
    // so that is not tried again.
    int samples = 0;
    std::unique_ptr<GlFramebuffer> shadowMap;
    // A core profile needs a bound vertex array even for the sky and copy passes, which draw three
    // vertices without any attributes.
    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0; // this frame's MeshInstance records, one per item

    std::map<MeshPrimitive, std::unique_ptr<GlMesh>> unitMeshes;
    struct Capsule {
        std::unique_ptr<GlMesh> mesh;
        std::uint64_t lastUsed;
    };
    std::map<std::tuple<int, int, int>, Capsule> capsules; // by size in millimetres
    // Entries are keyed by address, so `life` tells whether the source still exists, `recipe`
    // whether its settings changed, and `lastUsed` how long the copy has been idle.
    struct TextureEntry {
        std::weak_ptr<const LifeToken> life;
        Recipe recipe;
        GlTexture texture;
        std::uint64_t lastUsed;
    };
    std::unordered_map<const Texture*, TextureEntry> textures;
    struct TargetEntry {
        std::weak_ptr<const LifeToken> life;
        std::unique_ptr<GlFramebuffer> framebuffer;
    };
    std::unordered_map<const RenderTexture*, TargetEntry> targets;
    // Messages already logged, so a failure that returns in each frame is reported once.
    std::set<std::string> warned;

    std::uint64_t frameCount = 0;
    bool drawn = false;
    FrameStats stats;
    std::vector<DrawItem> items;
    std::vector<MeshInstance> instances;
    CanvasDrawList canvasList;    // this frame's canvas items, kept for their room
    std::vector<Camera*> cameras; // this frame's views, kept so a frame allocates nothing
    std::vector<std::pair<float, std::size_t>> transparentScratch; // distance, item; kept likewise
    // World position to shadow map coordinates from 0 to 1. Together with shadowTexel, the width
    // of one map pixel in world units, it is written by DrawShadowMap and read by DrawView.
    glm::mat4 shadowMatrix{1.0f};
    float shadowTexel = 0.0f;
    bool shadowsOn = false;

    void Warn(World& world, const std::string& message) {
        if (warned.insert(message).second)
            world.Log().Warning("renderer: " + message);
    }

    const GlMesh& MeshFor(const MeshRenderer& renderer, glm::mat4& sizeScale);
    GLuint TextureFor(const Texture* texture);
    GlFramebuffer* TargetFor(World& world, RenderTexture& target);
    void Gather(World& world, RenderSystem& render);
    Sun SunOf(World& world, RenderSystem& render) const;
    void DrawShadowMap(World& world, const Sun& sun, const Camera* focus);
    bool EnsureShadowMap(World& world);
    // Remembers a refused full-size map, so the allocation is not repeated each frame.
    bool shadowMapRefused = false;
    void DrawView(World& world, Camera& camera, const Sun& sun, GlFramebuffer& target);
    void DrawSky(const glm::mat4& viewProjection, const Sun& sun);
    void EvictUnused();
    // At a scene change, copies the picture drawn last (the old scene's) aside for the fade.
    void KeepLeavingPicture(const RenderSystem& render, int width, int height);
};

OpenGlBackend::OpenGlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Only these two names are held raw; the other device objects free themselves when state_ goes. As
// this body runs before state_ is destroyed, keepAlive is still held here.
OpenGlBackend::~OpenGlBackend() {
    if (state_ && state_->emptyVao)
        glDeleteVertexArrays(1, &state_->emptyVao);
    if (state_ && state_->instanceBuffer)
        glDeleteBuffers(1, &state_->instanceBuffer);
}

// Returns null with `error` filled at the first step that fails, and whatever was built until then
// is freed with the local state. An OpenGL context has to be current.
std::unique_ptr<OpenGlBackend> OpenGlBackend::Create(const OpenGlSettings& settings,
                                                     std::shared_ptr<void> keepAlive, std::string& error) {
    auto state = std::make_unique<State>();
    state->settings = settings;
    state->keepAlive = std::move(keepAlive);
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    // epoxy reports the version as ten times the major number plus the minor one, so 3.3 arrives
    // as 33.
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        error = std::string("the graphics context is ") + (desktop ? "OpenGL " : "OpenGL ES ") +
                std::to_string(version / 10) + "." + std::to_string(version % 10) +
                "; the renderer needs OpenGL 3.3 or OpenGL ES 3.0";
        return nullptr;
    }
    state->dialect = desktop ? ShaderDialect::Desktop : ShaderDialect::Es;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    state->description = std::string(desktop ? "OpenGL " : "OpenGL ES ") + std::to_string(version / 10) +
                         "." + std::to_string(version % 10) + " (" +
                         (renderer ? renderer : "unknown device") + ")";

    auto build = [&](ShaderProgram program) {
        return GlProgram::Build(ToString(program), ShaderSource(program, ShaderStage::Vertex, state->dialect),
                                ShaderSource(program, ShaderStage::Fragment, state->dialect), error);
    };
    // The chain stops at the first program that fails, so `error` keeps that program's message.
    if (!(state->lit = build(ShaderProgram::Lit)) || !(state->shadow = build(ShaderProgram::Shadow)) ||
        !(state->sky = build(ShaderProgram::Sky)) || !(state->canvas = build(ShaderProgram::Canvas)) ||
        !(state->billboard = build(ShaderProgram::Billboard)) || !(state->copy = build(ShaderProgram::Copy)))
        return nullptr;
    state->billboards = std::make_unique<BillboardRenderer>(*state->billboard);
    state->text = TextRenderer::Open(settings.fontFile, error);
    if (!state->text)
        return nullptr;
    state->canvasRenderer = std::make_unique<CanvasRenderer>(*state->canvas);
    // A single white pixel stands in for a missing texture, so untextured items go through the
    // same program as textured ones.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    state->white = std::make_unique<GlTexture>(1, 1, white, false, true);
    // Until something casts a shadow a 1x1 map, cleared to "far", keeps the shader's sampler
    // valid: the full map is made when first needed, so a start that shows only the canvas
    // (the splash) neither makes nor clears it.
    state->shadowMap = std::make_unique<GlFramebuffer>(GlFramebuffer::Kind::ShadowDepth, 1, 1);
    if (!state->shadowMap->Complete()) {
        error = "the graphics device refuses a shadow map";
        return nullptr;
    }
    state->shadowMap->Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A negative setting means choose here: 4 samples, or none on the software rasterizers
    // recognised by name.
    int samples = settings.msaaSamples;
    if (samples < 0) {
        const std::string device = renderer ? renderer : "";
        const bool software = device.find("llvmpipe") != std::string::npos ||
                              device.find("softpipe") != std::string::npos ||
                              device.find("swrast") != std::string::npos;
        samples = software ? 0 : 4;
    }
    // 0 and 1 both mean no multisampling, and larger wishes are cut to the device's limit: 8 on a
    // device that allows 4 becomes 4.
    state->samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    // Made after the last place that returns null, because State does not delete these two names
    // itself; the backend's destructor does.
    glGenVertexArrays(1, &state->emptyVao);
    glGenBuffers(1, &state->instanceBuffer);
    // Capsules are left out because their mesh depends on their proportions; MeshFor builds them
    // on demand.
    for (const auto& named : MeshPrimitiveNames)
        if (named.value != MeshPrimitive::Capsule)
            state->unitMeshes[named.value] = std::make_unique<GlMesh>(MeshData::Build(named.value));
    return std::unique_ptr<OpenGlBackend>(new OpenGlBackend(std::move(state)));
}

std::string OpenGlBackend::Description() const {
    return state_->description;
}

const OpenGlBackend::FrameStats& OpenGlBackend::LastFrame() const {
    return state_->stats;
}

RenderStats OpenGlBackend::LastStats() const {
    const FrameStats& s = state_->stats;
    return RenderStats{s.drawCalls, s.stateChanges, s.triangles};
}

// Returns copies, as the renderer overwrites its own text slots at the next frame.
std::vector<DrawnText> OpenGlBackend::LastTexts() const {
    const std::span<const DrawnText> texts = state_->canvasRenderer->Texts();
    return {texts.begin(), texts.end()};
}

// Size reaches the picture in one of two ways: as a scale on a shared unit mesh, or, for capsules,
// built into the mesh with sizeScale left at identity. Gather multiplies sizeScale in either way.
const GlMesh& OpenGlBackend::State::MeshFor(const MeshRenderer& renderer, glm::mat4& sizeScale) {
    if (renderer.mesh != MeshPrimitive::Capsule) {
        sizeScale = glm::scale(glm::mat4(1.0f), Vec(renderer.size));
        return *unitMeshes.at(renderer.mesh);
    }
    // A capsule's ends stay round, so each proportion is a mesh of its own.
    sizeScale = glm::mat4(1.0f);
    auto mm = [](float v) {
        // At least one millimetre, rounded to whole ones: 0.4996 and 0.5004 both give 500 and
        // share a mesh.
        return static_cast<int>(std::lround(std::max(v, 0.001f) * 1000.0f));
    };
    const auto key = std::make_tuple(mm(renderer.size.x), mm(renderer.size.y), mm(renderer.size.z));
    auto it = capsules.find(key);
    if (it == capsules.end()) {
        // Built from the rounded key and not from the renderer's own size, so the mesh does not
        // depend on which renderer asked first.
        const Vector3 size{static_cast<float>(std::get<0>(key)) / 1000.0f,
                           static_cast<float>(std::get<1>(key)) / 1000.0f,
                           static_cast<float>(std::get<2>(key)) / 1000.0f};
        it = capsules
                 .emplace(key,
                          Capsule{std::make_unique<GlMesh>(MeshData::Build(MeshPrimitive::Capsule, size)), 0})
                 .first;
    }
    // Keeps the mesh from eviction. A capsule whose size keeps changing leaves one mesh behind per
    // millimetre step until those have been idle long enough.
    it->second.lastUsed = frameCount;
    return *it->second.mesh;
}

// Returns the device copy's name, making the copy on first use and again after a change of
// settings. Making one binds it to the active texture unit, so callers bind the returned name
// themselves and do not rely on the previous binding.
GLuint OpenGlBackend::State::TextureFor(const Texture* texture) {
    if (!texture)
        return white->Id();
    auto it = textures.find(texture);
    // A freed texture's address may come back for a new one: the life token tells them apart.
    if (it != textures.end() && (it->second.life.expired() || !(it->second.recipe == RecipeOf(*texture)))) {
        textures.erase(it);
        it = textures.end();
    }
    if (it == textures.end())
        it = textures
                 .emplace(texture, TextureEntry{texture->LifeHandle(), RecipeOf(*texture),
                                                GlTexture::FromRecipe(*texture), frameCount})
                 .first;
    it->second.lastUsed = frameCount;
    return it->second.texture.Id();
}

// Finds or makes the framebuffer behind a render texture. Null means the device refused it, and
// Render then skips the camera. The map keeps ownership of the result.
GlFramebuffer* OpenGlBackend::State::TargetFor(World& world, RenderTexture& target) {
    auto it = targets.find(&target);
    if (it != targets.end()) {
        const GlFramebuffer& fb = *it->second.framebuffer;
        // Released, resized, or another texture at a freed one's address: make it anew.
        if (it->second.life.expired() || !target.IsCreated() || fb.Width() != target.width ||
            fb.Height() != target.height) {
            targets.erase(it);
            it = targets.end();
        }
    }
    if (it == targets.end()) {
        auto fb = std::make_unique<GlFramebuffer>(GlFramebuffer::Kind::ColorDepth, std::max(1, target.width),
                                                  std::max(1, target.height));
        if (!fb->Complete()) {
            Warn(world, "render texture '" + target.Name() + "' cannot be made on this device");
            return nullptr;
        }
        // Fresh storage has undefined content, so it starts as opaque black for a camera that
        // clears no colour.
        fb->Bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        it = targets.emplace(&target, TargetEntry{target.LifeHandle(), std::move(fb)}).first;
        target.Create();
    }
    return it->second.framebuffer.get();
}

// Rebuilds items and instances in scene order, one record in each per active renderer. The two
// have to stay in step, because the draw passes use an item's index as its place in the instance
// buffer.
void OpenGlBackend::State::Gather(World& world, RenderSystem& render) {
    items.clear();
    instances.clear();
    for (MeshRenderer* renderer : render.SceneMeshRenderers(world)) {
        if (!renderer->IsActiveAndEnabled())
            continue;
        glm::mat4 sizeScale;
        const GlMesh& mesh = MeshFor(*renderer, sizeScale);
        const glm::mat4 model = WorldMatrix(renderer->Owner()) * sizeScale;
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // halves a normal's x part, where the model matrix would double it.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        const Material* material = renderer->material.Get();
        const Color color = material ? material->color : DefaultSurface;
        // An alpha below 0.999 moves the item to the sorted, blended pass and also takes it out of
        // the shadow map. The position is the model's origin, which that sorting measures distance
        // from.
        items.push_back({&mesh, material ? material->MainTexture() : nullptr, glm::vec3(model[3]),
                         renderer->Owner().Layer(), renderer->castShadows, color.a < 0.999f});
        MeshInstance& instance = instances.emplace_back();
        // glm's column-by-column floats are copied as they are; GlMesh::DrawInstances reads them
        // back one column per attribute.
        std::memcpy(instance.model, glm::value_ptr(model), sizeof instance.model);
        std::memcpy(instance.normal, glm::value_ptr(normal), sizeof instance.normal);
        const glm::vec4 rgba = Rgba(color);
        std::memcpy(instance.color, glm::value_ptr(rgba), sizeof instance.color);
        instance.tiling[0] = renderer->tiling.x;
        instance.tiling[1] = renderer->tiling.y;
    }
    // One upload a frame for every pass and view.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Reads the first shining light, or falls back to a fixed sun from above. In the fallback the sky
// colours and the negative fog density keep Sun's initial values.
Sun OpenGlBackend::State::SunOf(World& world, RenderSystem& render) const {
    Sun sun;
    if (const Light* light = Light::FirstShining(render.SceneLights(world))) {
        // Forward is the way the light travels, so the direction towards it is the opposite.
        sun.toLight = -glm::normalize(Vec(light->GetTransform().Forward()));
        sun.color = Rgb(light->color) * std::max(light->intensity, 0.0f);
        sun.ambientSky = Rgb(light->ambientSky);
        sun.ambientGround = Rgb(light->ambientGround);
        sun.shadows = light->shadows;
        sun.zenith = Rgb(light->skyZenith);
        sun.horizon = Rgb(light->skyHorizon);
        sun.ground = Rgb(light->skyGround);
        sun.fogDensity = light->fogDensity;
    } else {
        const Light defaults;
        sun.toLight = -glm::normalize(Vec(Quaternion::Euler(50.0f, -30.0f, 0.0f) * Vector3::Forward()));
        sun.color = {1.0f, 0.97f, 0.92f};
        sun.ambientSky = Rgb(defaults.ambientSky);
        sun.ambientGround = Rgb(defaults.ambientGround);
        sun.shadows = true;
    }
    // Normalizing a zero direction gives values that are not numbers; straight up is used instead,
    // so they do not spread into the shadow matrices and lighting.
    if (!std::isfinite(sun.toLight.x) || glm::length(sun.toLight) < 0.5f)
        sun.toLight = {0, 1, 0};
    return sun;
}

// Swaps the 1x1 map from Create for the full one on first need. If the device refuses, the old map
// stays in place, so the shader still has something valid to sample.
bool OpenGlBackend::State::EnsureShadowMap(World& world) {
    // A setting of 100 becomes 256. Zero would too, which is why DrawShadowMap tests for a
    // positive setting before calling this.
    const int size = std::clamp(settings.shadowMapSize, 256, 8192);
    if (shadowMap->Width() == size)
        return true;
    if (shadowMapRefused)
        return false;
    auto map = std::make_unique<GlFramebuffer>(GlFramebuffer::Kind::ShadowDepth, size, size);
    if (!map->Complete()) {
        shadowMapRefused = true;
        Warn(world,
             "the graphics device refuses a " + std::to_string(size) + " pixel shadow map; no shadows");
        return false;
    }
    shadowMap = std::move(map);
    return true;
}

// Draws the casters' depth as seen from the sun, in a box ahead of the focus camera, and leaves
// shadowsOn, shadowMatrix and shadowTexel for DrawView. Gather has to run first, as the items and
// their instance records come from there.
void OpenGlBackend::State::DrawShadowMap(World& world, const Sun& sun, const Camera* focus) {
    // With nothing to cast one the map would stay "far" everywhere: the same as none.
    const bool casters = std::any_of(items.begin(), items.end(), [](const DrawItem& item) {
        return item.castShadows && !item.transparent;
    });
    // EnsureShadowMap comes last, so the full map is made only when the other conditions hold.
    // When the result is false the matrix and texel keep old values, which is harmless because
    // DrawView then sets the shadow strength to 0.
    shadowsOn = sun.shadows && focus && settings.shadowMapSize > 0 && casters && EnsureShadowMap(world);
    if (!shadowsOn)
        return;
    // A shadow distance of 60 gives a radius of 30: the box is 60 wide and centred 30 ahead of the
    // camera, so it runs from the camera to 60 units in front. Its depth is 180.
    const float radius = std::max(settings.shadowDistance, 1.0f) * 0.5f;
    const float depthRange = radius * 6.0f;
    const Transform& view = focus->GetTransform();
    glm::vec3 centre = Vec(view.Position()) + Vec(view.Forward()) * radius;
    const glm::vec3 toSun = sun.toLight;
    // lookAt breaks down when the up vector is parallel to the view, so a nearly vertical sun uses
    // Z instead.
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Moving the box in whole texels keeps shadow edges from crawling as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(shadowMap->Width());
    // A pure rotation about the world origin. The grid the centre snaps to therefore stays fixed
    // in the world instead of moving with the camera.
    const glm::mat4 turn = glm::lookAt(glm::vec3(0.0f), -toSun, up);
    glm::vec3 local = glm::vec3(turn * glm::vec4(centre, 1.0f));
    // With a texel of 0.5, 3.7 becomes 3.5. Only the two directions across the map are snapped;
    // depth does not shift its pixels.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = glm::vec3(glm::inverse(turn) * glm::vec4(local, 1.0f));
    // The eye stands half the depth range towards the sun, so casters well outside the view but
    // between it and the sun are still caught: up to 90 units away for a radius of 30.
    const glm::mat4 lightView = glm::lookAt(centre + toSun * (depthRange * 0.5f), centre, up);
    const glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, depthRange);
    const glm::mat4 lightViewProjection = lightProjection * lightView;
    // Takes clip coordinates to texture coordinates: halved first and then shifted by a half, so
    // -1 becomes 0 and 1 becomes 1.
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix = bias * lightViewProjection;
    shadowTexel = texel;

    shadowMap->Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadow->Use();
    stats.stateChanges += 3; // the framebuffer, the program, the depth offset
    shadow->Set("uLightViewProjection", lightViewProjection);
    const GlMesh* bound = nullptr;
    auto casts = [](const DrawItem& item) {
        return item.castShadows && !item.transparent;
    };
    for (std::size_t first = 0; first < items.size();) {
        const DrawItem& item = items[first];
        if (!casts(item)) {
            ++first;
            continue;
        }
        // Only depth is written, so texture does not matter and neighbours with different textures
        // still share a call.
        const std::size_t end = RunEnd(items, first, false, casts);
        const int count = static_cast<int>(end - first);
        if (item.mesh != bound) {
            item.mesh->Bind();
            bound = item.mesh;
            ++stats.stateChanges;
        }
        item.mesh->DrawInstances(instanceBuffer, first, count);
        stats.meshes += count;
        ++stats.drawCalls;
        stats.triangles += item.mesh->TriangleCount() * count;
        first = end;
    }
    glBindVertexArray(0);
    // Left on, the offset would also shift the depth of the meshes drawn in the camera views.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fills the whole target with one triangle, using the inverse matrix to get from screen points
// back to view directions. It neither tests nor writes depth, so later meshes land on top of it.
// The depth test stays off on return, and DrawView turns it on again.
void OpenGlBackend::State::DrawSky(const glm::mat4& viewProjection, const Sun& sun) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky->Use();
    sky->Set("uInverseViewProjection", glm::inverse(viewProjection));
    sky->Set("uZenith", sun.zenith);
    sky->Set("uHorizon", sun.horizon);
    sky->Set("uGround", sun.ground);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

// Draws one camera's picture: background, opaque meshes, see-through meshes, then billboards. It
// depends on Gather and DrawShadowMap having run in the same frame, and it also writes the
// target's proportions into the camera.
void OpenGlBackend::State::DrawView(World& world, Camera& camera, const Sun& sun, GlFramebuffer& target) {
    target.Bind();
    camera.aspect = static_cast<float>(target.Width()) / static_cast<float>(target.Height());
    // The shake is subtracted after the view transform, so it moves the camera along its own axes
    // and not the world's.
    const glm::mat4 viewProjection = Projection(camera) *
                                     glm::translate(glm::mat4(1.0f), -Vec(camera.shake)) *
                                     ViewMatrix(camera.GetTransform());
    // Clearing depth obeys the depth mask, so writing has to be on before the clears below.
    glDepthMask(GL_TRUE);
    glm::vec3 fogColor = sun.horizon;
    // A negative density on the sun means the renderer's own setting, while 0 is a real choice of
    // no fog. The outer limit keeps a negative setting from getting through.
    const float fogDensity = std::max(sun.fogDensity >= 0.0f ? sun.fogDensity : settings.fogDensity, 0.0f);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // Colour needs no clearing, because the sky covers the whole target.
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(viewProjection, sun);
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Distant objects then fade into the background colour instead of a horizon that is not
        // shown.
        fogColor = Rgb(camera.backgroundColor);
        break;
    case CameraClearFlags::Depth:
        // Colours from earlier cameras stay, so this view is laid over them without being hidden
        // by their depth.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Our triangles run clockwise seen from outside (see MeshData).
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    lit->Use();
    lit->Set("uViewProjection", viewProjection);
    lit->Set("uShadowMatrix", shadowMatrix);
    // One and a half map pixels, in world units.
    lit->Set("uShadowNormalOffset", shadowTexel * 1.5f);
    lit->Set("uShadowStrength", shadowsOn ? 0.85f : 0.0f);
    // The same pixel as a fraction of the map, not in world units: a map 2048 wide gives 1 / 2048.
    lit->Set("uShadowTexel", glm::vec2(1.0f / static_cast<float>(shadowMap->Width())));
    lit->Set("uToLight", sun.toLight);
    lit->Set("uLightColor", sun.color);
    lit->Set("uAmbientSky", sun.ambientSky);
    lit->Set("uAmbientGround", sun.ambientGround);
    lit->Set("uCameraPosition", Vec(camera.GetTransform().Position()));
    lit->Set("uFogColor", fogColor);
    lit->Set("uFogDensity", fogDensity);
    lit->Set("uMainTexture", 0);
    lit->Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap->Texture());
    // The draw lambda binds to the active unit, so unit 0 has to be selected again; otherwise
    // surface textures would replace the shadow map.
    glActiveTexture(GL_TEXTURE0);

    stats.stateChanges += 4; // the framebuffer, the program, depth and culling
    // Starting from 0 and null makes the first draw bind both its texture and its mesh, whatever
    // earlier passes left behind.
    GLuint boundTexture = 0;
    const GlMesh* boundMesh = nullptr;
    // Items [first, first + count), copies of one mesh with one texture.
    auto draw = [&](std::size_t first, int count) {
        const DrawItem& item = items[first];
        const GLuint texture = TextureFor(item.texture);
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
            ++stats.stateChanges;
        }
        if (item.mesh != boundMesh) {
            item.mesh->Bind();
            boundMesh = item.mesh;
            ++stats.stateChanges;
        }
        item.mesh->DrawInstances(instanceBuffer, first, count);
        stats.meshes += count;
        ++stats.drawCalls;
        stats.triangles += item.mesh->TriangleCount() * count;
    };
    auto visible = [&](const DrawItem& item) {
        // Layer 3 answers to mask bit 8. The range test comes first because a shift by a negative
        // count or by 32 and more is undefined; items outside it are not drawn.
        return item.layer >= 0 && item.layer < 32 && (camera.cullingMask & (1 << item.layer)) != 0;
    };
    auto opaque = [&](const DrawItem& item) {
        return visible(item) && !item.transparent;
    };
    // Far to near, without writing depth, so nearer see-through surfaces blend over farther
    // ones; equally far ones in the frame's order.
    auto& transparent = transparentScratch;
    transparent.clear();
    const glm::vec3 eye = Vec(camera.GetTransform().Position());
    // Opaque runs are drawn as they are found, while see-through items are only collected, so
    // blending starts when the opaque depth is complete.
    for (std::size_t first = 0; first < items.size();) {
        const DrawItem& item = items[first];
        if (!visible(item)) {
            ++first;
        } else if (item.transparent) {
            transparent.emplace_back(FarFirstKey(glm::length(item.position - eye)), first++);
        } else {
            const std::size_t end = RunEnd(items, first, true, opaque);
            draw(first, static_cast<int>(end - first));
            first = end;
        }
    }
    if (!transparent.empty()) {
        // The keys are distinct, so this is the order a stable sort gives without the buffer
        // std::stable_sort takes from the heap at every call.
        std::sort(transparent.begin(), transparent.end(), [](const auto& a, const auto& b) {
            // Distances 5, 9 and 5 for items 2, 4 and 1 come out as items 4, 1, 2.
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        stats.stateChanges += 4; // blending on and off, depth writes off and on
        // One call per item, since neighbours in the sorted order are usually not neighbours in
        // the instance buffer.
        for (const auto& [distance, index] : transparent)
            draw(index, 1);
        // Depth writes and blending go back to the state that opaque drawing and later clears
        // count on.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    const Transform& view = camera.GetTransform();
    // Billboards come after the meshes and use the same fog and layer mask. Their draw calls are
    // the return value, while the other two counters are passed in to be updated.
    stats.drawCalls +=
        billboards->Draw(viewProjection, eye, Vec(view.Right()), Vec(view.Up()), Vec(view.Forward()),
                         camera.cullingMask, fogColor, fogDensity, stats.sprites, stats.stateChanges);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    (void)world;
    ++stats.cameras;
}

// Has to run after the last draw of the frame, because items still point at the cached meshes. A
// copy last used in frame 100 survives frame 700 and goes in frame 701. Render targets have no age
// limit, since their picture could not be rebuilt from settings as a texture can.
void OpenGlBackend::State::EvictUnused() {
    std::erase_if(capsules, [this](const auto& c) { return frameCount - c.second.lastUsed > KeepFrames; });
    std::erase_if(textures, [this](const auto& t) {
        return t.second.life.expired() || frameCount - t.second.lastUsed > KeepFrames;
    });
    std::erase_if(targets, [](const auto& t) { return t.second.life.expired(); });
    text->EndFrame();
}

// Has to run before Render resizes or draws over `frame`, which still holds the previous picture.
// When there is no usable picture, leavingKept stays false and the new scene appears without a
// fade.
void OpenGlBackend::State::KeepLeavingPicture(const RenderSystem& render, int width, int height) {
    if (!render.KeepLeavingPicture())
        return;
    leavingKept = false;
    if (!drawn || !frame || frame->Width() != width || frame->Height() != height)
        return; // nothing of that size to fade from
    if (!leaving || leaving->Width() != width || leaving->Height() != height) {
        leaving = std::make_unique<GlFramebuffer>(GlFramebuffer::Kind::ColorDepth, width, height);
        if (!leaving->Complete()) {
            leaving.reset();
            return;
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame->Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, leaving->Id());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    leavingKept = true;
}

// Draws one frame from start to end. The order matters: the old picture is saved before its buffer
// is reused, gathering comes before shadows, shadows before views, and the canvas goes on after
// multisampling is resolved.
void OpenGlBackend::Render(World& world, RenderSystem& render) {
    State& s = *state_;
    s.stats = {};
    ++s.frameCount;
    const int width = render.ScreenWidth(), height = render.ScreenHeight();
    s.KeepLeavingPicture(render, width, height);
    if (!s.frame || s.frame->Width() != width || s.frame->Height() != height) {
        // The old picture is released before the new one is made, so both sizes do not take up
        // memory together. On refusal `frame` stays null, which makes the next call try again and
        // ReadPixels report an error.
        s.frame.reset();
        s.frame = std::make_unique<GlFramebuffer>(GlFramebuffer::Kind::ColorDepth, width, height);
        if (!s.frame->Complete()) {
            s.Warn(world, "the device refuses a " + std::to_string(width) + "x" + std::to_string(height) +
                              " picture");
            s.frame.reset();
            return;
        }
        s.views.reset();
        if (s.samples > 1) {
            s.views =
                std::make_unique<GlFramebuffer>(GlFramebuffer::Kind::Multisampled, width, height, s.samples);
            if (!s.views->Complete()) {
                s.Warn(world, "the device refuses " + std::to_string(s.samples) +
                                  " samples a pixel; edges stay rough");
                s.views.reset();
                s.samples = 0;
            }
        }
    }
    // Screen cameras draw into the multisampled target when there is one, otherwise straight into
    // the final picture.
    GlFramebuffer& views = s.views ? *s.views : *s.frame;

    // By depth, equal depths in scene order. Depths may change in any frame, so the kept list
    // is sorted anew; an insertion sort keeps equals in order without the heap buffer of
    // std::stable_sort (a scene has a handful of cameras).
    std::vector<Camera*>& cameras = s.cameras;
    cameras.clear();
    for (Camera* camera : render.SceneCameras(world))
        if (camera->IsActiveAndEnabled())
            cameras.push_back(camera);
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);

    s.Gather(world, render);
    s.billboards->Gather(render.SceneBillboardSources(world));
    const Sun sun = s.SunOf(world, render);
    // Shadows fall around what the player looks at: the main camera, else the last screen view.
    const Camera* focus = render.MainCamera(world);
    // The list is sorted by depth, so walking it backwards finds the screen view drawn last.
    for (auto it = cameras.rbegin(); !focus && it != cameras.rend(); ++it)
        if (!(*it)->targetTexture)
            focus = *it;
    s.DrawShadowMap(world, sun, focus);

    bool screenDrawn = false;
    for (Camera* camera : cameras) {
        GlFramebuffer* target = &views;
        if (RenderTexture* texture = camera->targetTexture.Get()) {
            target = s.TargetFor(world, *texture);
            if (!target)
                continue;
        } else if (!screenDrawn) {
            // The first screen view starts from black, whatever its clear flags keep.
            views.Bind();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            screenDrawn = true;
        }
        s.DrawView(world, *camera, sun, *target);
    }
    // A blit from a multisampled to a single-sample framebuffer merges the samples of each pixel.
    // Both have the same size, as they are remade together.
    if (screenDrawn && s.views) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.views->Id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frame->Id());
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    s.frame->Bind();
    // Without a screen camera nothing has cleared the picture, and the canvas would be painted
    // over the previous frame.
    if (!screenDrawn) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    CanvasDrawList& list = s.canvasList;
    list.Clear();
    const Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    for (const auto& layer : render.CanvasLayers())
        layer->Paint(world, screen, list);
    // Over everything, the old scene's picture fading out.
    const CanvasItem* leavingItem = nullptr;
    if (s.leavingKept && render.LeavingOpacity() > 0.0f) {
        list.AddRect({0, 0}, screen, Color{1, 1, 1, render.LeavingOpacity()});
        // The canvas renderer's callback recognises this item by its address. It has to be added
        // last, because another item could make the list move its storage.
        leavingItem = &list.Items().back();
    } else {
        s.leavingKept = false;
    }
    // Paints into `frame`, bound above. The callback picks a texture per shape: the saved picture
    // for the fade, a render texture's framebuffer, or an ordinary texture's device copy.
    const int canvasCalls = s.canvasRenderer->Draw(
        list, {screen.x, screen.y},
        [&s, leavingItem](const CanvasItem& item) -> GLuint {
            if (&item == leavingItem)
                return s.leaving->Texture();
            if (item.renderTexture) {
                // Looks up without creating, so a render texture that no camera has drawn into
                // shows as plain white.
                auto it = s.targets.find(item.renderTexture);
                return it != s.targets.end() && !it->second.life.expired() ? it->second.framebuffer->Texture()
                                                                           : s.white->Id();
            }
            return s.TextureFor(item.texture);
        },
        s.text.get());
    s.stats.drawCalls += canvasCalls;
    // Each canvas batch binds its texture; the pass sets blending, depth and culling around them.
    s.stats.stateChanges += canvasCalls + 6;

    // Onto the window, drawn rather than blitted (see the copy program); the canvas pass left
    // blending, depth and culling off.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Binding framebuffer 0 directly does not touch the viewport, unlike GlFramebuffer::Bind.
    glViewport(0, 0, width, height);
    s.copy->Use();
    s.copy->Set("uFrame", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.frame->Texture());
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // From here on ReadPixels and KeepLeavingPicture may use the contents of `frame`.
    s.drawn = true;
    s.EvictUnused();
}

// Copies the last finished picture into `out`, which is replaced only on success. Rows come in
// OpenGL's order, with the bottom one first.
bool OpenGlBackend::ReadPixels(PixelBuffer& out, std::string& error) {
    State& s = *state_;
    if (!s.drawn || !s.frame) {
        error = "no frame has been drawn yet";
        return false;
    }
    PixelBuffer pixels;
    pixels.width = s.frame->Width();
    pixels.height = s.frame->Height();
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame->Id());
    // Asks for rows without padding, matching the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The screen is opaque whatever coverage the canvas left in alpha.
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        pixels.rgba[i] = 255;
    out = std::move(pixels);
    return true;
}

} // namespace engine::gl
