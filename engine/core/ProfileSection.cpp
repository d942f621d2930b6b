/*
 * Gives the frame's time sections and counters the fixed names used in reports. Each enum has its
 * own switch that returns a string literal, so callers may keep the pointer and must not free it.
 * Neither switch has a default label, which lets a compiler that checks enum switches point out an
 * enumerator without a case.
 */
#include "engine/core/ProfileSection.h"

namespace engine {

const char* ToString(ProfileSection section) {
    switch (section) {
    case ProfileSection::Input:
        return "input";
    case ProfileSection::SceneLoad:
        return "load";
    case ProfileSection::Starts:
        return "starts";
    case ProfileSection::PhysicsCallbacks:
        return "physics_callbacks";
    case ProfileSection::Physics:
        return "physics";
    case ProfileSection::ContactCallbacks:
        return "contact_callbacks";
    case ProfileSection::FrameCallbacks:
        return "frame_callbacks";
    case ProfileSection::DelayedCalls:
        return "delayed_calls";
    case ProfileSection::Sequences:
        return "sequences";
    case ProfileSection::Navigation:
        return "navigation";
    case ProfileSection::Particles:
        return "particles";
    case ProfileSection::Animation:
        return "animation";
    case ProfileSection::LateCallbacks:
        return "late_callbacks";
    case ProfileSection::Render:
        return "render";
    case ProfileSection::Ui:
        return "ui";
    case ProfileSection::Audio:
        return "audio";
    case ProfileSection::Destruction:
        return "destruction";
    // Count is a size, not a section, so it falls out with Other, as does a number cast from
    // outside the enum.
    case ProfileSection::Other:
    case ProfileSection::Count:
        break;
    }
    return "other";
}

const char* ToString(ProfileCounter counter) {
    switch (counter) {
    case ProfileCounter::Allocations:
        return "allocations";
    case ProfileCounter::PhysicsSteps:
        return "physics_steps";
    case ProfileCounter::DrawCalls:
        return "draw_calls";
    case ProfileCounter::StateChanges:
        return "state_changes";
    case ProfileCounter::Triangles:
        return "triangles";
    case ProfileCounter::Count:
        break;
    }
    // Counters have no catch-all entry, so Count or an out-of-range value gets a name that none of
    // the real counters uses.
    return "unknown";
}

} // namespace engine
