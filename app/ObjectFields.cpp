/*
 * Builds two hand-written type descriptions whose fields read and write a GameObject through its
 * own methods. MakeField wraps a getter and an optional setter with the codec of the value's type,
 * and MakeTransform and MakeGameObject list the fields. Find builds both tables on its first call
 * and hands out pointers to them.
 */
#include "app/ObjectFields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Json;
using engine::RefResolver;

// Plain function pointers, so the lambdas passed for them cannot capture anything; all they work
// on is the object they are given.
template <class V> using Getter = V (*)(const GameObject&);
template <class V> using Setter = void (*)(GameObject&, const V&);

// V has to be spelled out by the caller, as it cannot be deduced from a lambda. The `void*` the
// field functions receive must point to a GameObject, since it is cast back unchecked. A null
// `set` makes the field read-only.
template <class V> engine::FieldInfo MakeField(const char* name, Getter<V> get, Setter<V> set) {
    engine::FieldInfo f;
    f.name = name;
    f.typeName = engine::FieldCodec<V>::Name();
    f.get = [get](const void* p) {
        return engine::FieldCodec<V>::Get(get(*static_cast<const GameObject*>(p)));
    };
    if (set) {
        f.set = [set](void* p, const Json& v, RefResolver& refs) {
            V value{};
            auto error = engine::FieldCodec<V>::Set(value, v, refs);
            // The value is decoded into a local first, so the object is left untouched when
            // decoding reports an error; an empty string means success.
            if (error.empty())
                set(*static_cast<GameObject*>(p), value);
            return error;
        };
    } else {
        f.readOnly = true;
        // A write to a read-only field still has a function to call, and it answers with an error
        // instead of changing the object.
        f.set = [](void*, const Json&, RefResolver&) {
            return std::string("read-only");
        };
    }
    return f;
}

engine::TypeInfo MakeTransform() {
    using engine::Vector3;
    engine::TypeInfo t;
    t.name = "Transform";
    t.fields.push_back(MakeField<Vector3>(
        "position", [](const GameObject& o) { return o.GetTransform().Position(); },
        [](GameObject& o, const Vector3& v) { o.GetTransform().SetPosition(v); }));
    t.fields.push_back(MakeField<Vector3>(
        "localPosition", [](const GameObject& o) { return o.GetTransform().LocalPosition(); },
        [](GameObject& o, const Vector3& v) { o.GetTransform().SetLocalPosition(v); }));
    t.fields.push_back(MakeField<Vector3>(
        "eulerAngles", [](const GameObject& o) { return o.GetTransform().EulerAngles(); },
        [](GameObject& o, const Vector3& v) { o.GetTransform().SetEulerAngles(v); }));
    t.fields.push_back(MakeField<Vector3>(
        "localEulerAngles", [](const GameObject& o) { return o.GetTransform().LocalEulerAngles(); },
        [](GameObject& o, const Vector3& v) { o.GetTransform().SetLocalEulerAngles(v); }));
    t.fields.push_back(MakeField<Vector3>(
        "localScale", [](const GameObject& o) { return o.GetTransform().LocalScale(); },
        [](GameObject& o, const Vector3& v) { o.GetTransform().SetLocalScale(v); }));
    t.fields.push_back(MakeField<Vector3>(
        "lossyScale", [](const GameObject& o) { return o.GetTransform().LossyScale(); }, nullptr));
    t.fields.push_back(MakeField<Vector3>(
        "forward", [](const GameObject& o) { return o.GetTransform().Forward(); }, nullptr));
    return t;
}

engine::TypeInfo MakeGameObject() {
    engine::TypeInfo t;
    t.name = "GameObject";
    t.fields.push_back(MakeField<std::string>(
        "name", [](const GameObject& o) { return o.Name(); }, nullptr));
    t.fields.push_back(MakeField<std::string>(
        "tag", [](const GameObject& o) { return o.Tag(); },
        [](GameObject& o, const std::string& v) { o.SetTag(v); }));
    // Made without a setter and then opened for writing by hand, because the codec for int knows
    // nothing of the 0 to 31 range. All three members set below must be replaced together, or the
    // field would still describe itself as a read-only int.
    engine::FieldInfo layer = MakeField<int>(
        "layer", [](const GameObject& o) { return o.Layer(); }, nullptr);
    layer.readOnly = false;
    layer.typeName = "integer 0..31";
    layer.set = [](void* p, const Json& v, RefResolver&) {
        // The range is checked as long long, before narrowing: 4294967297 read straight into a
        // 32-bit int could pass as layer 1. A fraction such as 3.0 is refused too, as it is not
        // stored as an integer.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31)
            return "expected a layer from 0 to 31, got " + engine::JsonPreview(v);
        static_cast<GameObject*>(p)->SetLayer(v.get<int>());
        return std::string();
    };
    t.fields.push_back(std::move(layer));
    t.fields.push_back(MakeField<bool>(
        "activeSelf", [](const GameObject& o) { return o.ActiveSelf(); },
        [](GameObject& o, const bool& v) { o.SetActive(v); }));
    t.fields.push_back(MakeField<bool>(
        "activeInHierarchy", [](const GameObject& o) { return o.ActiveInHierarchy(); }, nullptr));
    return t;
}

} // namespace

// The tables are function statics, so the pointers stay valid until the program ends and are the
// same on each call. Names are matched exactly, case included.
const engine::TypeInfo* ObjectFields::Find(std::string_view name) {
    static const engine::TypeInfo transform = MakeTransform();
    static const engine::TypeInfo object = MakeGameObject();
    if (name == transform.name)
        return &transform;
    if (name == object.name)
        return &object;
    return nullptr;
}

} // namespace app
