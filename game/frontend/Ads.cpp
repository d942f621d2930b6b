/*
 * Makes an entry's three fields available under their member names.
 */
#include "game/frontend/Ads.h"

void Ads::Describe(engine::TypeBuilder<Ads>& type) {
    type.Field("_image", &Ads::_image).Field("_url", &Ads::_url).Field("BundleId", &Ads::BundleId);
}
