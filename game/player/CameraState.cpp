/*
 * Registers a camera state's fields under string names that stand apart from the C++ members. The
 * useDefualt flags are stored here as plain data; CameraManager applies them when it places the
 * camera.
 */
#include "game/player/CameraState.h"

#include "engine/core/Reflection.h"

void CameraState::Describe(engine::TypeBuilder<CameraState>& type) {
    type.Field("id", &CameraState::id);
    type.Field("minAngle", &CameraState::minAngle);
    type.Field("maxAngle", &CameraState::maxAngle);
    type.Field("useDefualtPosition", &CameraState::useDefualtPosition);
    type.Field("pivotPosition", &CameraState::pivotPosition);
    type.Field("useDefualtCameraZ", &CameraState::useDefualtCameraZ);
    type.Field("cameraZ", &CameraState::cameraZ);
    type.Field("useDefualtFov", &CameraState::useDefualtFov);
    type.Field("cameraFov", &CameraState::cameraFov);
}
