#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
}

// The HUD's coin count: the coins the player owns, as the profile holds them, rewritten only
// when they change (the level's pay shows the moment it is paid).
class CoinsCounter : public engine::Component {
public:
    static constexpr const char* TypeName = "CoinsCounter";
    static void Describe(engine::TypeBuilder<CoinsCounter>& type);

    engine::Ref<engine::Text> label; // the text written
    std::string prefix;              // put before the number ("" for the number alone)

    void Awake() override;
    void Update() override;

private:
    long long shown_ = -1;
};
