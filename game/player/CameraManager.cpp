/*
 * Moves a camera rig once per physics step, mostly by gliding toward goals. Start finds the holder
 * and pivot above the main camera and builds the default state. FixedUpdate then follows the
 * target, fades the input offsets, turns the rig in Rotate and sets pivot position, distance and
 * field of view in Place. Rotate comes before Place because the collision rays use the pivot's new
 * direction. ChangeState, Transform, ChnageLookAngle and AssingCameraOffset just store values that
 * later steps pick up.
 */
#include "game/player/CameraManager.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::Lerp;

namespace {
// With a 0.02 s step the factor is 0.24, so a nudge of 1 falls to 0.76, then to about 0.58.
constexpr float OffsetDecay = 12.0f;  // offsets fade at step x this
constexpr float GlideRate = 5.0f;     // yaw, pivot, distance and field of view glide at step x this
constexpr float TouchScale = 0.1f;    // turn input per pixel of drag
// An obstacle 3 units behind the pivot puts the holder's goal at z -2.
constexpr float PulledInShare = 1.5f; // the camera stops at 1 / 1.5 of the way to an obstacle
// Tied to the 0.25 in CameraCollision: five points a quarter apart end exactly at the full
// distance, so change both together.
constexpr int ProbePoints = 5;        // side probes at 0, 1/4 .. 4/4 of the distance
constexpr float ProbeReach = 1.0f;    // length of each side probe
constexpr float NarrowestFov = 2.0f;  // replaces fields of view below 1 degree

Quaternion Yaw(float degrees) {
    return Quaternion::Euler(0.0f, degrees, 0.0f);
}
} // namespace

void CameraManager::Describe(engine::TypeBuilder<CameraManager>& type) {
    type.Field("holdCamera", &CameraManager::holdCamera);
    type.Field("addDefualtAsNormal", &CameraManager::addDefualtAsNormal);
    type.Field("target", &CameraManager::target);
    type.Field("targetPosOffset", &CameraManager::targetPosOffset);
    type.Field("isController", &CameraManager::isController);
    type.Field("lockCursor", &CameraManager::lockCursor);
    type.Field("ignoreLayers", &CameraManager::ignoreLayers);
    type.Field("cameraStates", &CameraManager::cameraStates);
    type.Field("moveSpeed", &CameraManager::moveSpeed);
    type.Field("turnSpeed", &CameraManager::turnSpeed);
    type.Field("turnSpeedController", &CameraManager::turnSpeedController);
    type.Field("turnSmooth", &CameraManager::turnSmooth);
    type.Field("pivot", &CameraManager::pivot);
    type.Field("cameraTrans", &CameraManager::cameraTrans);
    type.Field("activeState", &CameraManager::activeState);
    type.Field("activeStateID", &CameraManager::activeStateID);
    type.ReadOnly("defualtState", &CameraManager::DefualtState);
    type.ReadOnly("targetPosition", &CameraManager::TargetPosition);
    type.ReadOnly("x", &CameraManager::TurnX);
    type.ReadOnly("y", &CameraManager::TurnY);
    type.ReadOnly("offsetX", &CameraManager::OffsetX);
    type.ReadOnly("offsetY", &CameraManager::OffsetY);
    type.ReadOnly("smoothX", &CameraManager::SmoothX);
    type.ReadOnly("smoothY", &CameraManager::SmoothY);
    type.ReadOnly("smoothXvelocity", &CameraManager::SmoothXVelocity);
    type.ReadOnly("smoothYvelocity", &CameraManager::SmoothYVelocity);
    type.ReadOnly("lookAngle", &CameraManager::LookAngle);
    type.ReadOnly("tiltAngle", &CameraManager::TiltAngle);
    type.Field("IsTransform", &CameraManager::IsTransform);
    type.ReadOnly("Angle", &CameraManager::SwingAngle);
    type.Operation("ChangeState", &CameraManager::ChangeState);
    type.Operation("Transform", &CameraManager::Transform);
    type.Operation("ChnageLookAngle", &CameraManager::ChnageLookAngle);
    type.Operation("AssingCameraOffset", &CameraManager::AssingCameraOffset);
}

void CameraManager::Start() {
    engine::World& world = GetWorld();
    engine::Camera* main = engine::Camera::Main(world);
    if (!main) {
        // Without a camera there is no pivot or holder: the rig stays idle.
        world.Log().Error("There is No Camera Taged as Main Camera");
        return;
    }
    // The main camera needs a parent, and that parent one of its own, since both are used without
    // a check.
    cameraTrans = main->Owner().Parent();
    pivot = cameraTrans->Parent();

    defualtState = CameraState{};
    defualtState.id = "defualt";
    defualtState.minAngle = 15.0f;
    defualtState.maxAngle = 60.0f;
    defualtState.cameraZ = cameraTrans->GetTransform().LocalPosition().z;
    defualtState.cameraFov = main->fieldOfView;
    if (addDefualtAsNormal) {
        // Renamed before the copies are made, so activeState also bears the id "Normal" and the
        // ChangeState call at the end returns at once.
        defualtState.id = "Normal";
        cameraStates.push_back(defualtState);
    }
    activeState = defualtState;
    activeStateID = activeState.id;

    if (lockCursor)
        if (auto* input = world.GetSystem<engine::Input>()) {
            input->SetCursorLocked(true);
            input->SetCursorVisible(false);
        }
    // Without a listed state of this id the default state stays in force.
    ChangeState("Normal");
}

void CameraManager::ChangeState(const std::string& id) {
    if (activeState.id == id)
        return;
    for (const CameraState& state : cameraStates)
        if (state.id == id) {
            // This is a copy, so later edits to the list entry do not reach it. The new pitch
            // limits apply at the next Rotate, while position, distance and field of view glide
            // there in Place.
            activeState = state;
            activeStateID = state.id;
            return;
        }
}

void CameraManager::Transform(float heading) {
    // The request stays pending while holdCamera is set, because only Rotate consumes it; a second
    // call before then replaces the heading.
    IsTransform = true;
    Angle = heading;
}

void CameraManager::ChnageLookAngle(float angle) {
    lookAngle = angle;
}

void CameraManager::AssingCameraOffset(float xVale, float yVale) {
    // Replaces a nudge that is still fading instead of adding to it.
    offsetX = xVale;
    offsetY = yVale;
}

void CameraManager::FixedUpdate() {
    if (!pivot || !cameraTrans)
        return; // no main camera at start
    const float dt = Time().deltaTime;
    // With the target gone, the rig keeps gliding to the last known point.
    if (engine::GameObject* followed = target.Get())
        targetPosition = followed->GetTransform().Position() + targetPosOffset;
    engine::Transform& rig = GetTransform();
    rig.SetPosition(Vector3::Lerp(rig.Position(), targetPosition, dt * moveSpeed));
    if (offsetX != 0.0f)
        offsetX = Lerp(offsetX, 0.0f, dt * OffsetDecay);
    if (offsetY != 0.0f)
        offsetY = Lerp(offsetY, 0.0f, dt * OffsetDecay);
    // Holding skips the input reading too, but Place still runs, so state changes and obstacles go
    // on moving the camera.
    if (!holdCamera)
        Rotate(dt);
    Place(dt);
}

// Without an input system, a supported platform or a touch, x and y keep their last values.
void CameraManager::ReadTurnInput() {
    engine::World& world = GetWorld();
    const auto* input = world.GetSystem<engine::Input>();
    if (!input)
        return;
    const engine::PlatformKind platform = input->Platform();
    if (platform == engine::PlatformKind::Desktop) {
        x = input->GetAxis("Mouse X") + offsetX;
        y = input->GetAxis("Mouse Y") + offsetY;
        return;
    }
    if (platform != engine::PlatformKind::Android && platform != engine::PlatformKind::IOS)
        return; // no turn input is read elsewhere
    if (input->TouchCount() == 0)
        return; // the last drag's values stay
    int width = engine::RenderSystem::HeadlessWidth;
    int height = engine::RenderSystem::HeadlessHeight;
    if (const auto* render = world.GetSystem<engine::RenderSystem>()) {
        width = render->ScreenWidth();
        height = render->ScreenHeight();
    }
    // The left third holds the joystick and the bottom third the buttons; drags there do
    // not turn the camera.
    const auto left = static_cast<float>(width / 3);
    // On a 1920 by 1080 screen a drag counts where x is above 640 and y above 360.
    const auto bottom = static_cast<float>(height / 3);
    // Touches overwrite one another in order, so the last one that ended, or moved in the turning
    // area, sets the input.
    for (const engine::Touch& touch : input->Touches()) {
        if (touch.phase == engine::TouchPhase::Ended) {
            // Lifting a finger has to clear the input, because steps without touches would go on
            // turning by the last drag.
            x = 0.0f;
            y = 0.0f;
        } else if (touch.phase == engine::TouchPhase::Moved && touch.position.x > left &&
                   touch.position.y > bottom) {
            // A drag of 20 pixels gives an input of 2, plus the nudge.
            x = offsetX + touch.deltaPosition.x * TouchScale;
            y = offsetY + touch.deltaPosition.y * TouchScale;
        }
    }
}

void CameraManager::Rotate(float dt) {
    ReadTurnInput();
    const float speed = isController ? turnSpeedController : turnSpeed;
    if (turnSmooth > 0.0f) {
        smoothX = engine::Mathf::SmoothDamp(smoothX, x, smoothXvelocity, turnSmooth, dt);
        smoothY = engine::Mathf::SmoothDamp(smoothY, y, smoothYvelocity, turnSmooth, dt);
    } else {
        smoothX = x;
        smoothY = y;
    }

    lookAngle += speed * smoothX;
    bool turnYaw = true;
    if (lookAngle > 360.0f) {
        // A full turn faces the same way as 0, so a yaw that goes from 359 to 361 restarts at 0
        // with hardly a change of direction.
        lookAngle = 0.0f;
    } else if (lookAngle < -360.0f) {
        lookAngle = 0.0f;
        // On this side the rig is not turned in this step, and a pending heading swing waits for
        // the next one.
        turnYaw = false;
    }
    if (turnYaw) {
        engine::Transform& rig = GetTransform();
        if (IsTransform) {
            rig.SetRotation(Quaternion::Slerp(rig.Rotation(), Yaw(Angle), dt * GlideRate));
            IsTransform = false;
            // Without this the next step would glide back to the old yaw; with it the plain branch
            // finishes the swing.
            lookAngle = Angle;
        } else {
            rig.SetRotation(Quaternion::Slerp(rig.Rotation(), Yaw(lookAngle), dt * GlideRate));
        }
    }

    tiltAngle -= speed * smoothY;
    // In the default state this keeps the pitch from -15 to 60 degrees. The pivot takes it
    // directly, without the yaw's glide.
    tiltAngle = engine::Mathf::Clamp(tiltAngle, -activeState.minAngle, activeState.maxAngle);
    pivot->GetTransform().SetLocalRotation(Quaternion::Euler(tiltAngle, 0.0f, 0.0f));
}

void CameraManager::Place(float dt) {
    engine::Transform& pivotTransform = pivot->GetTransform();
    // The three flags are weighed separately, so a state may borrow the default distance and keep
    // its own position.
    const CameraState& positionState = activeState.useDefualtPosition ? defualtState : activeState;
    pivotTransform.SetLocalPosition(
        Vector3::Lerp(pivotTransform.LocalPosition(), positionState.pivotPosition, dt * GlideRate));

    const float wantedZ = (activeState.useDefualtCameraZ ? defualtState : activeState).cameraZ;
    // CameraCollision writes this only on a hit, so the wanted distance has to be put in first.
    float actualZ = wantedZ;
    CameraCollision(wantedZ, actualZ);
    engine::Transform& holder = cameraTrans->GetTransform();
    Vector3 local = holder.LocalPosition();
    local.z = Lerp(local.z, actualZ, dt * GlideRate);
    holder.SetLocalPosition(local);

    float fov = (activeState.useDefualtFov ? defualtState : activeState).cameraFov;
    if (fov < 1.0f)
        fov = NarrowestFov;
    // Looked up anew each step, so a camera that becomes the main one later gets the field of
    // view, though pivot and holder stay those found at start.
    if (engine::Camera* main = engine::Camera::Main(GetWorld()))
        main->fieldOfView = Lerp(main->fieldOfView, fov, dt * GlideRate);
}

// Casts straight back first and tries the side probes only when that ray is clear. With no hit, or
// no physics system, actualZ is left as the caller set it.
void CameraManager::CameraCollision(float targetZ, float& actualZ) const {
    const auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!physics)
        return;
    const engine::Transform& pivotTransform = pivot->GetTransform();
    const Vector3 origin = pivotTransform.Position();
    const Vector3 back = -pivotTransform.Forward();
    // The direction already points backward, so the sign is dropped: a z of -4 gives a ray of 4.
    const float distance = std::fabs(targetZ);

    engine::RaycastHit hit;
    if (physics->Raycast(origin, back, distance, ignoreLayers, hit)) {
        actualZ = -Vector3::Distance(origin, hit.point) / PulledInShare;
        return;
    }

    const engine::Transform& holder = cameraTrans->GetTransform();
    const Vector3 right = holder.Right();
    const Vector3 up = holder.Up();
    const Vector3 sides[] = {right, -right, up, -up};
    // Every probe is cast; the farthest point with an obstacle beside it decides.
    for (int i = 0; i < ProbePoints; ++i) {
        // At a distance of 4 the points lie 0, 1, 2, 3 and 4 units back. If the one at 3 is the
        // last with an obstacle beside it, z becomes -2; if only the pivot's own point has one, it
        // becomes 0.
        const Vector3 point = origin + back * static_cast<float>(i) * (distance * 0.25f);
        for (const Vector3& side : sides)
            if (physics->Raycast(point, side, ProbeReach, ignoreLayers, hit))
                actualZ = -Vector3::Distance(origin, point) / PulledInShare;
    }
}
