/*
 * Finds the engine entry behind a Bullet object by checking the tag in its user index before
 * casting its user pointer, so the pointer is cast only to the type that tag stands for.
 */
#pragma once

#include "engine/physics/internal/BodyEntry.h"
#include "engine/physics/internal/ColliderEntry.h"

namespace engine::physics_detail {

inline const btCollisionObject* ColliderEntry::CollisionObject() const {
    return object ? object.get() : body->body.get();
}

inline BodyEntry* BodyOf(const btCollisionObject* object) {
    return object->getUserIndex() == BodyTag ? static_cast<BodyEntry*>(object->getUserPointer()) : nullptr;
}

// The collider behind a Bullet object; childIndex picks the part of a body's compound.
inline ColliderEntry* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == ColliderTag)
        return static_cast<ColliderEntry*>(object->getUserPointer());
    BodyEntry* body = BodyOf(object);
    if (!body || body->parts.empty())
        return nullptr;
    // An index outside the list, such as -1, or 3 with three parts, falls back to the first part.
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body->parts.size())
        return body->parts.front();
    return body->parts[static_cast<std::size_t>(childIndex)];
}

} // namespace engine::physics_detail
