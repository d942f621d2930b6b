#pragma once

namespace engine {
template <class T> class TypeBuilder;
}

// Movement settings of a walking character. The simple controller reads Speed alone; the
// others are kept for the body set-up and a jump.
struct Humanoid {
    static constexpr const char* TypeName = "Humanoid";
    static void Describe(engine::TypeBuilder<Humanoid>& type);

    float Mass = 1.0f;         // kg
    float Gravity = 1.0f;      // gravity scale
    float Drag = 0.0f;         // linear damping per second
    float AngularDrag = 0.05f; // angular damping per second
    bool Iskinematic = false;
    float Speed = 1.0f;       // units/s
    float SprintSpeed = 2.0f; // units/s
    float JumpForce = 5.0f;   // reserved for a jump
};
