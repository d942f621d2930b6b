#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

// A stand-in for a typical gameplay behaviour: a little arithmetic every frame.
class Spinner : public engine::Component {
public:
    static constexpr const char* TypeName = "Spinner";
    void Update() override { angle += speed * Time().deltaTime; }

    float angle = 0.0f;
    float speed = 90.0f;
};

// One frame for N active objects, each with one frame-callback component.
void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.CreateObject("spinner").AddComponent<Spinner>();
    world.Frame(1.0f / 60.0f); // starts
    for (auto _ : state)
        world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
