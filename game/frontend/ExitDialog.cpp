/*
 * Draws one promoted entry when the panel is enabled and keeps its index in `random`, which the
 * tile's click reads back through OnShow, so the link opened belongs to the picture shown. Awake
 * only logs bad scene data, while OnEnable and OnShow throw when there is no entry they can use.
 */
#include "game/frontend/ExitDialog.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/frontend/FrontendSystems.h"

#include <stdexcept>
#include <string>

void ExitDialog::Awake() {
    engine::Logger& log = GetWorld().Log();
    const std::string self = "ExitDialog on '" + Owner().Name() + "': ";
    if (adsArray.empty())
        log.Error(self + "adsArray is empty; it needs at least one promoted entry");
    // Goes through the whole list instead of stopping at the first bad entry, so one run reports
    // each problem with its position, such as adsArray[2].
    for (std::size_t i = 0; i < adsArray.size(); ++i) {
        const std::string entry = self + "adsArray[" + std::to_string(i) + "]";
        if (!adsArray[i]._image)
            log.Error(entry + " has no _image");
        if (!engine::Platform::IsWebLink(adsArray[i]._url))
            log.Error(entry + "._url \"" + adsArray[i]._url + "\" is not an http or https link");
    }
}

void ExitDialog::OnEnable() {
    if (adsArray.empty())
        throw std::invalid_argument("ExitDialog on '" + Owner().Name() +
                                    "': adsArray is empty; it needs at least one entry");
    // The result is used as an index without clamping, so this relies on Range leaving out its
    // upper bound: with 3 entries the draw must be 0, 1 or 2.
    random = GetWorld().GetRandom().Range(0, static_cast<int>(adsArray.size()));
    _adsImage->sprite = adsArray[static_cast<std::size_t>(random)]._image->Name();
}

void ExitDialog::OnAdsButtonClick() {
    frontend::Device(GetWorld()).OpenUrl(OnShow()._url);
}

const Ads& ExitDialog::OnShow() const {
    // `random` is a public, registered field and may hold a value OnEnable did not draw; with 3
    // entries, both -1 and 3 throw here.
    if (random < 0 || static_cast<std::size_t>(random) >= adsArray.size())
        throw std::out_of_range("ExitDialog on '" + Owner().Name() + "': random " + std::to_string(random) +
                                " is outside adsArray (" + std::to_string(adsArray.size()) + " entries)");
    return adsArray[static_cast<std::size_t>(random)];
}

void ExitDialog::Describe(engine::TypeBuilder<ExitDialog>& type) {
    type.Field("_adsImage", &ExitDialog::_adsImage)
        .Field("adsArray", &ExitDialog::adsArray)
        .Field("random", &ExitDialog::random)
        .Operation("OnAdsButtonClick", &ExitDialog::OnAdsButtonClick);
}
