#pragma once

#include <memory>

namespace engine {

// Shared by an engine object and the Refs to it; expires when the object is freed, which is
// how a Ref to a destroyed object reads as absent instead of dangling.
struct LifeToken {};

// Base of everything a Ref can point at: scene objects and components.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const LifeToken> LifeHandle() const { return life_; }

private:
    std::shared_ptr<const LifeToken> life_ = std::make_shared<const LifeToken>();
};

} // namespace engine
