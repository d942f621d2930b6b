/*
 * Folds the game's state into one running 64-bit value. StateHash::Of feeds a Digest the clock,
 * the object trees, the singletons and, if given, the store; Object recurses through the children
 * and passes each component's reflected fields to Fields. The order of these calls is part of the
 * result: adding, dropping or moving one changes the hashes, and those kept in existing recordings
 * no longer match.
 */
#include "app/StateHash.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"

#include <bit>
#include <cstdio>
#include <exception>

namespace app {

namespace {

// FNV-1a over a stream of tagged values: simple, fast, and the same on every machine.
class Digest {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void Text(const std::string& text) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        Number(static_cast<std::uint64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    void Number(std::uint64_t value) { Bytes(&value, sizeof value); }
    // Goes by bits, not by value, so 0.0 and -0.0 count as different.
    void Float(float value) { Number(std::bit_cast<std::uint32_t>(value)); }
    void Vector(const engine::Vector3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void Fields(Digest& digest, const engine::TypeInfo& type, const void* instance) {
    for (const auto& field : type.fields) {
        digest.Text(field.name);
        // A getter that throws adds its message in place of the value, so one unreadable field
        // does not end the digest. Invalid UTF-8 is replaced by the dump rather than thrown on.
        try {
            // The dump writes floats in their shortest exact form, so equal text is equal bits.
            digest.Text(field.get(instance).dump(-1, ' ', false, engine::Json::error_handler_t::replace));
        } catch (const std::exception& e) {
            digest.Text(std::string("unreadable: ") + e.what());
        }
    }
}

void Object(Digest& digest, const engine::GameObject& object) {
    digest.Text(object.Name());
    digest.Text(object.Tag());
    digest.Number(static_cast<std::uint64_t>(object.Layer()));
    digest.Number(object.ActiveSelf() ? 1 : 0);
    const engine::Transform& t = object.GetTransform();
    digest.Vector(t.LocalPosition());
    const engine::Quaternion& q = t.LocalRotation();
    digest.Float(q.x);
    digest.Float(q.y);
    digest.Float(q.z);
    digest.Float(q.w);
    digest.Vector(t.LocalScale());
    for (const auto& component : object.Components()) {
        const engine::TypeInfo& type = component->Type();
        digest.Text(type.name);
        digest.Number(component->Enabled() ? 1 : 0);
        // Reflected accessors expect the complete object.
        Fields(digest, type, dynamic_cast<const void*>(component.get()));
        if (const auto* body = dynamic_cast<const engine::Rigidbody*>(component.get())) {
            digest.Vector(body->Velocity());
            digest.Vector(body->AngularVelocity());
        }
    }
    // The count marks the shape of the tree: two children hash counts 2, 0, 0, while a child with
    // its own child hashes 1, 1, 0.
    digest.Number(object.Children().size());
    for (const auto& child : object.Children())
        Object(digest, *child);
}

} // namespace

std::uint64_t StateHash::Of(engine::World& world, const engine::SettingsStore* store) {
    Digest digest;
    const engine::GameTime& time = world.Time();
    digest.Number(static_cast<std::uint64_t>(time.frameCount));
    digest.Bytes(&time.time, sizeof time.time);
    digest.Float(time.timeScale);
    digest.Number(world.Roots().size());
    for (const auto& root : world.Roots())
        Object(digest, *root);
    for (const auto& singleton : world.Types().Singletons()) {
        digest.Text(singleton.name);
        try {
            // A null instance adds only the singleton's name.
            if (const void* instance = singleton.instance())
                Fields(digest, *singleton.type, instance);
        } catch (const std::exception& e) {
            digest.Text(std::string("unavailable: ") + e.what());
        }
    }
    // Compare only hashes that were both taken with a store or both without.
    if (store)
        digest.Text(store->Contents());
    return digest.Value();
}

std::string StateHash::Text(std::uint64_t hash) {
    // Sixteen digits and the terminator; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace app
