#pragma once

namespace engine::nav_detail {

// An agent's checked values as the crowd takes them.
struct NavAgentParams {
    float speed = -1.0f;        // units/s, with the braking limit applied
    float acceleration = -1.0f; // units/s^2
    float radius = -1.0f;       // units
    float height = -1.0f;       // units
    friend bool operator==(const NavAgentParams&, const NavAgentParams&) = default;
};

} // namespace engine::nav_detail
