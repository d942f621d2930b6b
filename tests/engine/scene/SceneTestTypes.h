/*
 * Gives the scene tests a ready world whose components, records and assets leave effects that a
 * test can read back. Describe functions bind JSON keys to members, and RegisterTypes and
 * RegisterAssetKinds make those types known to a World and its AssetLibrary. TestWorld does this
 * wiring in its constructor, so a test can load or copy objects at once, step time with Frame and
 * then look at the journal. The Must overloads turn a missing object or component into an
 * exception instead of a null pointer.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/Event.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

// Small component, record and asset types for the scene tests.
namespace scenetest {

using namespace engine;

// What the probes saw, in order.
struct Journal : System {
    std::vector<std::string> lines;
};

// Writes its lifecycle into the world's Journal as "<hook> <label>".
class Probe : public Component {
public:
    static constexpr const char* TypeName = "Probe";
    static void Describe(TypeBuilder<Probe>& t) { t.Field("label", &Probe::label); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::string label;

private:
    // The label is read when the hook runs, so it has to be filled before Awake to show up there:
    // label "spark" gives "Awake spark". In a world without a Journal the hooks do nothing.
    void Note(const char* hook) {
        if (auto* journal = GetWorld().GetSystem<Journal>())
            journal->lines.push_back(std::string(hook) + " " + label);
    }
};

class Gauge : public Component {
public:
    static constexpr const char* TypeName = "Gauge";
    static void Describe(TypeBuilder<Gauge>& t) {
        // The operations cover no argument, one float, one int, both together, and one that
        // throws, so callers of each shape have a target.
        t.Field("value", &Gauge::value)
            .Field("count", &Gauge::count)
            .Operation("Reset", &Gauge::Reset)
            .Operation("SetValue", &Gauge::SetValue)
            .Operation("Add", &Gauge::Add)
            .Operation("Set", &Gauge::Set)
            .Operation("Fail", &Gauge::Fail);
    }

    void Reset() {
        value = 0;
        count = 0;
    }
    void SetValue(float v) { value = v; }
    void Add(int n) { count += n; }
    void Set(float v, int n) {
        value = v;
        count = n;
    }
    // Throws before touching any state, so value and count keep what they had.
    void Fail() { throw std::runtime_error("gauge jammed"); }

    float value = 0;
    int count = 0;
};

// A plain record inside a component.
struct Stats {
    static constexpr const char* TypeName = "Stats";
    static void Describe(TypeBuilder<Stats>& t) {
        // Stats is not a Component, but it is described the same way, which lets Holder use it
        // both as a single field and as a list element.
        t.Field("speed", &Stats::speed).Field("names", &Stats::names);
    }

    float speed = 0;
    std::vector<std::string> names;
};

class TestTexture : public Asset {
public:
    static constexpr const char* AssetKind = "texture";
    int width = 0;
    // The reference is to the same asset kind, so filling one texture can depend on finding
    // another.
    Ref<TestTexture> base; // another texture it is drawn over
};

class TestMaterial : public Asset {
public:
    static constexpr const char* AssetKind = "material";
    Ref<TestTexture> texture;
};

// Holds one field of every kind a scene file fills.
class Holder : public Component {
public:
    static constexpr const char* TypeName = "Holder";
    static void Describe(TypeBuilder<Holder>& t) {
        // These strings are the keys that the JSON in the tests uses, so renaming one here breaks
        // those texts even though the code still compiles.
        t.Field("title", &Holder::title)
            .Field("flag", &Holder::flag)
            .Field("offset", &Holder::offset)
            .Field("tint", &Holder::tint)
            .Field("target", &Holder::target)
            .Field("gauge", &Holder::gauge)
            .Field("stats", &Holder::stats)
            .Field("levels", &Holder::levels)
            .Field("numbers", &Holder::numbers)
            .Field("items", &Holder::items)
            .Field("material", &Holder::material)
            .Field("prefab", &Holder::prefab)
            .Field("onClick", &Holder::onClick)
            .ReadOnly("total", &Holder::Total);
    }
    // Worked out from numbers on each call and described as ReadOnly, so there is no stored total
    // to keep in step: numbers of 4, 8 and 9 give 3.
    int Total() const { return static_cast<int>(numbers.size()); }

    std::string title;
    bool flag = false;
    Vector3 offset;
    Color tint;
    Ref<GameObject> target;
    Ref<Gauge> gauge;
    Stats stats;
    std::vector<Stats> levels;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> items;
    Ref<TestMaterial> material;
    Ref<Template> prefab;
    Event onClick;
};

// Asks for another scene from its creation step, as a splash screen would.
class SceneHop : public Component {
public:
    static constexpr const char* TypeName = "SceneHop";
    static void Describe(TypeBuilder<SceneHop>& t) { t.Field("index", &SceneHop::index); }
    // The request is made while creation steps are still running, not from a later frame. Without
    // a SceneManager in the world it does nothing.
    void Awake() override {
        if (auto* scenes = GetWorld().GetSystem<SceneManager>())
            scenes->LoadScene(index);
    }
    int index = 0;
};

// A component checked whole once a file has set it: `low` may not lie above `high`.
class Span : public Component {
public:
    static constexpr const char* TypeName = "Span";
    static void Describe(TypeBuilder<Span>& t) {
        t.Field("low", &Span::low).Field("high", &Span::high).Check(&Span::CheckOrder);
    }
    // Only reports and changes nothing. Equal bounds pass; low 5 with high 3 adds the text: field
    // "low": 5 lies above high 3.
    void CheckOrder(std::vector<std::string>& problems) const {
        if (low > high)
            problems.push_back("field \"low\": " + std::to_string(low) + " lies above high " +
                               std::to_string(high));
    }
    int low = 0;
    int high = 0;
};

// A component has to be added here before a file can name it under "type". Stats is left out
// because it is reached only as the type of Holder's fields.
inline void RegisterTypes(World& world) {
    world.Types().Add<Probe>();
    world.Types().Add<Gauge>();
    world.Types().Add<Holder>();
    world.Types().Add<SceneHop>();
    world.Types().Add<Span>();
}

// The texture and material kinds as a render module would register them.
inline void RegisterAssetKinds(AssetLibrary& assets) {
    assets.RegisterKind(
        TestTexture::AssetKind,
        [](const Json& entry, RefResolver& refs, std::string& error) -> std::unique_ptr<Asset> {
            auto texture = std::make_unique<TestTexture>();
            for (const auto& [key, value] : entry.items()) {
                if (key == "width")
                    error = FieldCodec<int>::Set(texture->width, value, refs);
                else if (key == "base")
                    error = FieldCodec<Ref<TestTexture>>::Set(texture->base, value, refs);
                else if (key != "name")
                    error = "unknown key \"" + key + "\"";
                // Checked inside the loop because the next key would overwrite error and hide the
                // failure. Returning null also drops the half-filled texture.
                if (!error.empty())
                    return nullptr;
            }
            return texture;
        });
    assets.RegisterKind(
        TestMaterial::AssetKind,
        [](const Json& entry, RefResolver& refs, std::string& error) -> std::unique_ptr<Asset> {
            auto material = std::make_unique<TestMaterial>();
            // The key is optional: without it, error is not written here and the material keeps an
            // unset texture.
            if (entry.contains("texture"))
                error = FieldCodec<Ref<TestTexture>>::Set(material->texture, entry["texture"], refs);
            if (!error.empty())
                return nullptr;
            return material;
        });
}

// A world with the test types, a journal and an asset library.
struct TestWorld {
    // The order matters at the end: the library must be in the world before its kinds can be
    // registered.
    TestWorld() {
        RegisterTypes(world);
        journal = &world.AddSystem(std::make_unique<Journal>());
        assets = &world.AddSystem(std::make_unique<AssetLibrary>());
        RegisterAssetKinds(*assets);
    }
    // One step of a sixtieth of a second, so 60 calls make about one second of game time.
    void Frame() { world.Frame(1.0f / 60.0f); }

    World world;
    // Both pointers are borrowed. The systems were handed to world as unique_ptr, so they must not
    // be deleted here or used after world is gone.
    Journal* journal = nullptr;
    AssetLibrary* assets = nullptr;
};

// A folder of its own under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test processes apart and the counter keeps folders within
        // one process apart: the names end in "412-0", then "412-1" for process 412.
        path_ = std::filesystem::temp_directory_path() /
                ("ironshift-scene-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a run that ended without cleaning up may have left a folder
        // of this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports failure without a filesystem exception; one escaping a
        // destructor would end the test program.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would share the path, and whichever object died first would delete the folder under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const auto file = path_ / name;
        // Lets name hold subfolders, such as "scenes/a.json".
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path to read.
        std::ofstream(file) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

// The first T on `object`; throws when either is missing (and so tells the compiler neither is null).
template <class T> T& Must(const GameObject* object) {
    T* found = object ? object->GetComponent<T>() : nullptr;
    if (!found)
        throw std::runtime_error(std::string("missing ") + TypeOf<T>().name);
    return *found;
}

// Chosen when no type is given, as in Must(t.Child(0)), because T of the template above cannot be
// deduced from the argument.
inline GameObject& Must(GameObject* object) {
    if (!object)
        throw std::runtime_error("missing object");
    return *object;
}

// A test name from a table case's `what`.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "broken template" becomes
    // "broken_template". Cases in one suite must still differ after this. The cast is needed
    // because isalnum is undefined for negative char values.
    for (char ch : std::string(param.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

} // namespace scenetest
