#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/player/CameraState.h"

#include <string>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

// The robot's third-person camera rig. This object follows the target and holds the yaw;
// `pivot` (its child) holds the pitch and the state's offset; `cameraTrans` (the pivot's
// child) holds the distance on its local z; the main camera sits under it. Everything
// happens in the physics step, where touches and mouse axes are read too.
class CameraManager : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraManager";
    static void Describe(engine::TypeBuilder<CameraManager>& type);

    bool holdCamera = false;                     // true: no rotation input; yaw and pitch hold
    bool addDefualtAsNormal = false;             // list the default state under the id "Normal"
    engine::Ref<engine::GameObject> target;      // followed object (the robot)
    engine::Vector3 targetPosOffset;             // world offset added to the target's position
    bool isController = false;                   // turn at turnSpeedController instead of turnSpeed
    bool lockCursor = false;                     // lock and hide the cursor at start
    int ignoreLayers = 0;                        // layer mask of what the collision rays test
    std::vector<CameraState> cameraStates;       // the named states, searched in order
    float moveSpeed = 5.0f;                      // follow rate: the lerp factor is step x moveSpeed
    float turnSpeed = 1.5f;                      // degrees per unit of smoothed input, per step
    float turnSpeedController = 5.5f;            // the same when isController
    float turnSmooth = 0.1f;                     // smoothing time of the turn input, s; <= 0: none
    engine::Ref<engine::GameObject> pivot;       // replaced at start: the holder's parent
    engine::Ref<engine::GameObject> cameraTrans; // replaced at start: the main camera's parent
    CameraState activeState;                     // the state in force
    std::string activeStateID;                   // activeState.id

private:
    CameraState defualtState;       // built at start
    engine::Vector3 targetPosition; // world point the rig glides to
    float x = 0.0f;                 // turn input of this step, horizontal
    float y = 0.0f;                 // turn input of this step, vertical
    float offsetX = 0.0f;           // nudge to x, decays to 0
    float offsetY = 0.0f;           // nudge to y, decays to 0
    float smoothX = 0.0f;
    float smoothY = 0.0f;
    float smoothXvelocity = 0.0f; // rate carried by the smoothing, units/s
    float smoothYvelocity = 0.0f;
    float lookAngle = 0.0f; // yaw, degrees
    float tiltAngle = 0.0f; // pitch, degrees; positive looks down

public:
    bool IsTransform = false; // a heading swing waits for the next rotation

private:
    float Angle = 0.0f; // heading of that swing, degrees

public:
    void Start() override;
    void FixedUpdate() override;

    // Switches to the first listed state named `id`; nothing when already active or unlisted.
    void ChangeState(const std::string& id);
    // Swings the yaw to `heading` degrees at the next rotation step (the robot takes the
    // vehicle's heading).
    void Transform(float heading);
    // Sets the yaw at once; the rig then glides there.
    void ChnageLookAngle(float angle);
    // Nudges the turn input; the nudge decays to 0.
    void AssingCameraOffset(float xVale, float yVale);

    // Collision test: pulls actualZ in when geometry lies behind the pivot or beside the
    // line to the camera. targetZ is the wanted holder z (negative).
    void CameraCollision(float targetZ, float& actualZ) const;

    // The private state, for reports, scripts and tests.
    const CameraState& DefualtState() const { return defualtState; }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    float TurnX() const { return x; }
    float TurnY() const { return y; }
    float OffsetX() const { return offsetX; }
    float OffsetY() const { return offsetY; }
    float SmoothX() const { return smoothX; }
    float SmoothY() const { return smoothY; }
    float SmoothXVelocity() const { return smoothXvelocity; }
    float SmoothYVelocity() const { return smoothYvelocity; }
    float LookAngle() const { return lookAngle; }
    float TiltAngle() const { return tiltAngle; }
    float SwingAngle() const { return Angle; }

private:
    void ReadTurnInput();
    void Rotate(float dt);
    void Place(float dt);
};
