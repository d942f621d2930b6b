#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "game/frontend/Ads.h"

#include <vector>

// The exit confirmation panel with its cross-promotion tile. Every opening draws the
// promoted entry anew.
class ExitDialog : public engine::Component {
public:
    static constexpr const char* TypeName = "ExitDialog";
    static void Describe(engine::TypeBuilder<ExitDialog>& type);

    engine::Ref<engine::Image> _adsImage; // the tile
    std::vector<Ads> adsArray;            // promoted entries; at least one
    int random = 0;                       // index of the entry on show

    // Reports promoted entries the panel cannot show (none, no picture, a link that is not web).
    void Awake() override;
    // Each time the panel is shown: picks an entry uniformly and shows its picture.
    void OnEnable() override;

    // The tile: opens the link of the entry on show.
    void OnAdsButtonClick();

private:
    const Ads& OnShow() const;
};
