#include "NavStage.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <vector>

// Counts heap allocations while a test asks for it; this test binary's own replacement of
// the global operators, on malloc (which GCC cannot see pairs with them). The sanitizers
// bring their own, so the count is taken in ordinary builds only.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

#ifndef __SANITIZE_ADDRESS__

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#define NAV_COUNTS_ALLOCATIONS 1
#endif

namespace engine::nav_test {
namespace {

// With `player`, one stands in a corner and the agents beyond 8 of it take the cheap update.
void ExpectNoneOnceUnderWay(bool player) {
    NavStage stage;
    if (player) {
        GameObject& focus = stage.world.CreateObject("player");
        focus.SetTag("Player");
        focus.GetTransform().SetPosition({-12, 0, -12});
        stage.surface.detailDistance = 8.0f;
    }
    stage.Box("wall", {0, 1, 0}, {1, 2, 10});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        const Vector3 at{static_cast<float>(i % 8) * 4.0f - 15.0f, 0,
                         static_cast<float>(i / 8) * 6.0f - 14.0f};
        agents.push_back(&stage.Agent("soldier " + std::to_string(i), at));
    }
    // Those that stand still (said once, in the warm-up) cost nothing either.
    auto& lost = stage.Agent("lost", {60, 0, 60});
    auto& refused = stage.Agent("refused", {15, 0, 15});
    refused.speed = -1.0f;
    // Half patrol between two points, half chase a target that keeps moving.
    long frame = 0;
    auto decide = [&] {
        ++frame;
        lost.SetDestination({0, 0, 0});
        refused.SetDestination({15, 0, 10});
        agents.front()->SetDestination({0, 0, 90}); // off the mesh, every step
        const Vector3 chased{10.0f * std::sin(static_cast<float>(frame) * 0.01f), 0, 5};
        for (std::size_t i = 1; i < agents.size(); ++i) {
            NavMeshAgent& agent = *agents[i];
            if (i % 2 == 0) {
                agent.SetDestination(chased);
            } else if (!agent.PathPending() && agent.RemainingDistance() < 0.5f) {
                const float side = agent.GetTransform().Position().x < 0 ? 12.0f : -12.0f;
                agent.SetDestination({side, 0, agent.GetTransform().Position().z});
            }
        }
    };
    for (int i = 0; i < 240; ++i) {
        decide();
        stage.Frames(1);
    }
    if (player) {
        ASSERT_GT(
            std::count_if(agents.begin(), agents.end(), [](const NavMeshAgent* a) { return a->IsFar(); }),
            10);
    }
    // The counter sees allocations at all.
    counting = true;
    auto probe = std::make_unique<int>(1);
    counting = false;
    ASSERT_EQ(allocations.exchange(0), 1);

    counting = true;
    for (int i = 0; i < 240; ++i) {
        decide();
        stage.navigation.OnAnimate(stage.world);
    }
    counting = false;
    EXPECT_EQ(allocations.exchange(0), 0) << (player ? "with far agents" : "all near");
}

TEST(NavigationAllocations, NoneInAFrameOnceAgentsAreUnderWay) {
#ifndef NAV_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer's allocator is in the way";
#endif
    ExpectNoneOnceUnderWay(false);
}

TEST(NavigationAllocations, NoneWhenFarAgentsTakeTheCheapUpdate) {
#ifndef NAV_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer's allocator is in the way";
#endif
    ExpectNoneOnceUnderWay(true);
}

} // namespace
} // namespace engine::nav_test
