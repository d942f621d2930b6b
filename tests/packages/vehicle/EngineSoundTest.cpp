#include "packages/vehicle/EngineSound.h"

#include <gtest/gtest.h>

namespace {

struct BandCase {
    int band, count;
    float revs, volume;
};

// Each band is loudest at its own revs and gone at its neighbours'; between two bands the two
// share the sound, so the pitch heard climbs with the speed.
TEST(EngineSoundTest, TheRevsCrossfadeBetweenTheTwoNearestBands) {
    const BandCase cases[] = {
        {0, 3, 0.0f, 1.0f},  {1, 3, 0.0f, 0.0f},  {2, 3, 0.0f, 0.0f},  // standing: idle only
        {0, 3, 0.25f, 0.5f}, {1, 3, 0.25f, 0.5f}, {2, 3, 0.25f, 0.0f}, // half way to the middle band
        {1, 3, 0.5f, 1.0f},  {0, 3, 0.5f, 0.0f},  {2, 3, 1.0f, 1.0f},  // the middle band, top speed
        {1, 3, 1.0f, 0.0f},  {2, 3, 1.5f, 1.0f},  {0, 3, -1.0f, 1.0f}, // revs held to 0..1
        {0, 1, 0.7f, 1.0f},  {1, 1, 0.7f, 0.0f},                       // one band plays alone
    };
    for (const auto& c : cases)
        EXPECT_NEAR(vehicle::EngineSound::BandVolume(c.band, c.count, c.revs), c.volume, 1e-5)
            << "band " << c.band << " of " << c.count << " at revs " << c.revs;
}

} // namespace
