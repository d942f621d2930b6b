#pragma once

#include "engine/core/System.h"

// Makes the save the profile's writes asked for during a frame: before a scene load takes
// effect and at the end of every frame. With a store that coalesces flushes, a slider
// dragged across its range costs one synced save a frame, and every change is still on the
// device by the end of the frame it was made in. Reaches the store through Preferences each
// time, so it never holds one that is gone.
class ProfileSaver : public engine::System {
public:
    void OnSceneLoadPoint(engine::World& world) override;
    void OnFrameEnd(engine::World& world) override;

private:
    static void Commit();
};
