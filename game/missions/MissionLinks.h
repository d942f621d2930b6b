#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Component;
class GameObject;
} // namespace engine

// What the mission objects share: the scene's names and tags they test, and their few
// ways of reaching the player and the level driver.
namespace missions {

inline constexpr const char* PlayerTag = "Player";
inline constexpr const char* RobotName = "Torvane 3rd Person Combat Player";
inline constexpr const char* DiggerName = "digger";

// The player form a collider belongs to: the object that carries its body, else its own.
engine::GameObject& FormOf(engine::Collider& collider);
// The object carries the robot's controller.
bool IsRobot(const engine::GameObject& object);
// Lowers the level driver's Objectives by one and asks it to check the level.
void CountObjective();
// Turns the animator on `object` on or off (the buttons' attention animations). A missing
// animator stops the caller like any missing reference.
void SetAnimatorEnabled(engine::GameObject& object, bool enabled);
// The first child of `object`; a missing one stops the caller like a missing reference.
engine::GameObject& FirstChild(const engine::GameObject& object);
// Logs one error naming `component`'s object, its type and each field of `missing`, when
// there is any. The scene plays on; the task stops where it needs the reference.
void ReportMissing(const engine::Component& component, const std::vector<std::string>& missing);

// The robot's children that show a carried person: 3 for a person tagged "Person2", 0 for
// "Person1" and any other tag.
inline constexpr int Person1Slot = 0;
inline constexpr int Person2Slot = 3;
int CarrySlot(std::string_view personTag);

} // namespace missions
