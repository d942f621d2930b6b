#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A perspective view from its object along the object's +Z, +Y up.
// Viewport points: x and y from 0 to 1 across the view (origin bottom-left), z the depth in
// world units in front of the camera (negative behind it). Screen points: the same in
// pixels of the screen (the RenderSystem's, 1920x1080 without one). A drawing renderer sets
// `aspect` to its target's width / height before each view, so projections match the picture.
class Camera : public Component {
public:
    static constexpr const char* TypeName = "Camera";
    static void Describe(TypeBuilder<Camera>& type);

    static constexpr const char* MainTag = "MainCamera";

    float fieldOfView = 60.0f;        // vertical, degrees
    float nearClipPlane = 0.3f;       // world units
    float farClipPlane = 1000.0f;     // world units
    float aspect = 16.0f / 9.0f;      // view width / height
    float depth = 0.0f;               // drawing order: higher draws later, on top
    Ref<RenderTexture> targetTexture; // draws into this instead of the screen when set
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f}; // with clearFlags solidColor
    int cullingMask = -1;                             // layers drawn: bit n for layer n
    // Moves the drawn view by this much along the camera's own axes (world units): a shake.
    // Drawing only: the projections below and the camera's transform ignore it.
    Vector3 shake{0, 0, 0};

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The screen size projections use, pixels.
    Vector2 ScreenSize() const;

    void OnEnable() override;  // joins the RenderSystem's cameras
    void OnDisable() override; // leaves them

    // The first active, enabled Camera on an active object tagged "MainCamera", or null.
    // Kept by the world's RenderSystem until the hierarchy changes; searched every call
    // without one.
    static Camera* Main(const World& world);
    // The same, always searching the scene.
    static Camera* FindMain(const World& world);
};

} // namespace engine
