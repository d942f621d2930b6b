#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

#include <string>

// The icon-ad holder. From the second launch on, the small icon ads give way to the
// holder's first child 3 s after it starts; the first launch only records "FirstTime".
class IconAds : public engine::Component {
public:
    static constexpr const char* TypeName = "IconAds";
    static void Describe(engine::TypeBuilder<IconAds>& type);

    engine::Ref<engine::GameObject> smalIconAds; // the small icon ads

    void Start() override;

    // An icon button: opens `path` as a link.
    void ClickOnAd(std::string path);

private:
    engine::Routine SwapIcons();
};
