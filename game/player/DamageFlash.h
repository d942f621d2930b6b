#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

// The red edge of the screen that flashes when the player's active form (the level driver's
// PlayerMain) loses health, and fades out over `fadeSeconds` of game time. Heavier hits
// flash brighter. The edges' object is hidden while there is nothing to show.
class DamageFlash : public engine::Component {
public:
    static constexpr const char* TypeName = "DamageFlash";
    static void Describe(engine::TypeBuilder<DamageFlash>& type);

    engine::Ref<engine::GameObject> edges;          // shown while flashing; parent of the images
    std::vector<engine::Ref<engine::Image>> images; // their alpha follows the flash
    float peakAlpha = 0.6f;                         // 0..1, a hit of `fullHit` points or more
    float fullHit = 20.0f;                          // health points that flash at full strength
    float fadeSeconds = 0.6f;                       // from the peak to nothing

    // The flash's strength now, 0..1.
    float Strength() const { return strength_; }

    void Update() override;

private:
    void Apply();

    engine::GameObject* watched_ = nullptr; // the form whose health was last seen
    float lastHealth_ = 0.0f;
    float strength_ = 0.0f;
    bool applied_ = false;
};
