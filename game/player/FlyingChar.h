#pragma once

namespace engine {
template <class T> class TypeBuilder;
}

// Settings of a flying character; none yet, it moves like a walking one.
struct FlyingChar {
    static constexpr const char* TypeName = "FlyingChar";
    static void Describe(engine::TypeBuilder<FlyingChar>& type);
};
