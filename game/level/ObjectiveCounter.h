#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

// The HUD's objective line, "Soldiers 2/5": what the level in play asks for, how many are done
// out of its objective count. Shown once the player has been placed; rewritten only when the
// count changes.
class ObjectiveCounter : public engine::Component {
public:
    static constexpr const char* TypeName = "ObjectiveCounter";
    static void Describe(engine::TypeBuilder<ObjectiveCounter>& type);

    engine::Ref<engine::Text> label; // the text written; its object is hidden while there is nothing to say
    std::vector<std::string> kinds;  // what level n counts is kinds[n - 1]; "" or a missing entry: no line

    // "Soldiers 2/5" for kind "Soldiers", 5 objectives and 3 left; done never goes below 0 or
    // above the count (a tow level's last delivery sets the count left to 0 at once).
    static std::string Line(const std::string& kind, int objectives, int left);

    void Awake() override;
    void Update() override;

private:
    int shownLevel_ = 0;
    int shownLeft_ = -1;
    bool shown_ = false;
    bool applied_ = false; // the label's object has been shown or hidden once
};
