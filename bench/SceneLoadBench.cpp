/*
 * Times the loading of a generated JSON scene, from text to populated world. MakeScene writes the
 * text once, outside the timed loop; each pass then registers Crate in a fresh world, parses the
 * text, builds the roots and enters them. Creating and destroying that world falls inside the
 * timing too.
 */
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A component with the usual mix of fields a level object carries.
class Crate : public engine::Component {
public:
    static constexpr const char* TypeName = "Crate";
    // These field names are the keys MakeScene writes into each component entry, so the two must
    // change together.
    static void Describe(engine::TypeBuilder<Crate>& type) {
        type.Field("health", &Crate::health)
            .Field("weight", &Crate::weight)
            .Field("label", &Crate::label)
            .Field("next", &Crate::next);
    }
    int health = 100;
    float weight = 1.0f;
    std::string label;
    engine::Ref<engine::GameObject> next;
};

// A scene of `count` root objects, each with a transform, a component and a reference.
std::string MakeScene(int count) {
    std::string text = R"({"name": "Bench", "objects": [)";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        const std::string id = "o" + std::to_string(i);
        // Links the objects in a ring: with 5000 of them, o0 names o1, which comes later in the
        // text, and o4999 wraps round to o0.
        const std::string next = "o" + std::to_string((i + 1) % count);
        text +=
            R"({"id": ")" + id + R"(", "name": "Crate )" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(i % 100) + R"(, 0, )" + std::to_string(i / 100) +
            R"(], "components": [{"type": "Crate", "health": 50, "weight": 2.5, "label": "box", "next": ")" +
            next + R"("}]})";
    }
    return text + "]}";
}

// Reading, checking, building and entering a scene file of 5 000 objects.
void BM_LoadSceneFile(benchmark::State& state) {
    const std::string text = MakeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::World world;
        // Has to come before the file is read and built, as its components name this type.
        world.Types().Add<Crate>();
        std::string error;
        auto file = engine::SceneFile::FromText(world, text, "bench.json", error);
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        if (!file || !file->Build(world, roots, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::SceneFile::Enter(world, std::move(roots));
        benchmark::DoNotOptimize(world.Roots().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSceneFile)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
