#pragma once

namespace engine {

// Whether a ray cast, sweep or overlap query reports trigger colliders.
enum class QueryTriggers {
    Ignore,
    Collide,
};

} // namespace engine
