#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {

// Sets the rule of one layer (LayerRule) while the scene lives: from its creation step
// until it is destroyed, when the layer meets everything again. Put it in the scene that
// needs the rule.
class PhysicsLayer : public Component {
public:
    static constexpr const char* TypeName = "PhysicsLayer";
    static void Describe(TypeBuilder<PhysicsLayer>& type);

    int layer = 0;             // 0..31
    std::vector<int> meets;    // the layers it meets, each 0..31; empty: none
    bool meetsTriggers = true; // false: it never pairs with a trigger

    void Awake() override;
    void OnDestroy() override;

private:
    void CheckFields(std::vector<std::string>& errors) const;
    bool applied_ = false;
};

} // namespace engine
