/*
 * Builds a table of named fields and operations for a C++ type and converts the values behind it
 * to and from JSON. TypeOf<T>() creates the table once by running T::Describe on a TypeBuilder,
 * which stores type-erased callbacks around member pointers. Those callbacks use the FieldCodec
 * chosen by the member's type, and the codecs for vectors and records call further codecs for
 * their contents. Set returns an empty string on success and an error text otherwise; vectors,
 * records and argument lists put their index or key in front. Operations first check their
 * arguments and then hand back a callable to run later.
 */
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <concepts>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// Field reflection: one list per type serves scene loading, validation, the scenario
// runner and the report. A type takes part by declaring
//     static constexpr const char* TypeName = "LevelManager";
//     static void Describe(engine::TypeBuilder<LevelManager>& type);
// and listing its fields and operations in Describe.

namespace engine {

template <class T> class TypeBuilder;

// How a value of type T reads as JSON and is written from JSON. Specialise for new kinds.
template <class T, class Enable = void> struct FieldCodec;

namespace detail {
// "number 3", "string \"x\"": the kind and a short preview, safe for any value a file holds.
inline std::string Kind(const Json& v) {
    return KindOf(v);
}
// Needs a Describe that accepts TypeBuilder<T> itself. One inherited from a base and written for
// the base's builder does not count, as the two builder types are unrelated, so a derived type
// declares its own and lists there the inherited fields it wants.
template <class T>
concept Described = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};
// Default construction is required because a vector of records makes its elements before reading
// them.
template <class T>
concept Record = Described<T> && !std::derived_from<T, Component> && std::is_default_constructible_v<T>;
} // namespace detail

template <> struct FieldCodec<int> {
    static constexpr const char* Name() { return "integer"; }
    static Json Get(const int& v) { return v; }
    static std::string Set(int& out, const Json& v, RefResolver&) {
        // True for signed and unsigned JSON integers but not for 3.0, which is held as a float and
        // ends in the type error. 3000000000 gets past this line and then fails against INT_MAX,
        // 2147483647.
        if (v.is_number_integer()) {
            // Unsigned JSON numbers above the signed 64-bit range would wrap when read signed.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<unsigned long long>() <= INT_MAX
                                  : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
            if (fits) {
                out = v.get<int>();
                return {};
            }
            return "integer out of the 32-bit range: " + JsonPreview(v);
        }
        return "expected an integer, got " + detail::Kind(v);
    }
};

template <> struct FieldCodec<float> {
    static constexpr const char* Name() { return "number"; }
    // Widened to the double that JSON numbers are held in, so 0.1f is dumped as
    // 0.10000000149011612.
    static Json Get(const float& v) { return v; }
    static std::string Set(float& out, const Json& v, RefResolver&) {
        if (!v.is_number())
            return "expected a number, got " + detail::Kind(v);
        const auto wide = v.get<double>();
        // 1e39 is refused here, as FLT_MAX is about 3.4e38. Integers are numbers too, so 3 is
        // accepted and becomes 3.0f.
        if (std::abs(wide) > static_cast<double>(FLT_MAX))
            return "number out of range: " + JsonPreview(v);
        out = static_cast<float>(wide);
        return {};
    }
};

template <> struct FieldCodec<double> {
    static constexpr const char* Name() { return "number"; }
    static Json Get(const double& v) { return v; }
    static std::string Set(double& out, const Json& v, RefResolver&) {
        if (!v.is_number())
            return "expected a number, got " + detail::Kind(v);
        out = v.get<double>();
        return {};
    }
};

template <> struct FieldCodec<bool> {
    static constexpr const char* Name() { return "true or false"; }
    static Json Get(const bool& v) { return v; }
    static std::string Set(bool& out, const Json& v, RefResolver&) {
        if (!v.is_boolean())
            return "expected true or false, got " + detail::Kind(v);
        out = v.get<bool>();
        return {};
    }
};

template <> struct FieldCodec<std::string> {
    static constexpr const char* Name() { return "text"; }
    static Json Get(const std::string& v) { return v; }
    static std::string Set(std::string& out, const Json& v, RefResolver&) {
        if (!v.is_string())
            return "expected a text, got " + detail::Kind(v);
        out = v.get<std::string>();
        return {};
    }
};

namespace detail {
// Reads an array of exactly `count` numbers.
inline std::string Numbers(const Json& v, std::size_t min, std::size_t max, float* out, const char* what) {
    // Callers pass the capacity of out as max, so this check also keeps the loop below inside the
    // buffer. Equal min and max ask for an exact length; Color passes 3 and 4 to make the last
    // number optional.
    if (!v.is_array() || v.size() < min || v.size() > max)
        return std::string("expected ") + what + ", got " + Kind(v);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            return std::string("expected ") + what + ", got " + Kind(v);
        // A double beyond the float range has no float value (converting it is undefined).
        const auto wide = v[i].get<double>();
        // Written as a negated <= so that a NaN, for which <= is false, is refused as well.
        if (!(std::abs(wide) <= static_cast<double>(FLT_MAX)))
            return std::string("expected ") + what + ", got " + Kind(v) + " (beyond the float range)";
        // Numbers ahead of a refused one have already been written, so callers read into a local
        // array and copy it only when the error is empty.
        out[i] = static_cast<float>(wide);
    }
    return {};
}
} // namespace detail

template <> struct FieldCodec<Vector3> {
    static constexpr const char* Name() { return "[x, y, z]"; }
    static Json Get(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
    static std::string Set(Vector3& out, const Json& v, RefResolver&) {
        float n[3] = {0, 0, 0};
        auto error = detail::Numbers(v, 3, 3, n, Name());
        if (error.empty())
            out = {n[0], n[1], n[2]};
        return error;
    }
};

template <> struct FieldCodec<Vector2> {
    static constexpr const char* Name() { return "[x, y]"; }
    static Json Get(const Vector2& v) { return Json::array({v.x, v.y}); }
    static std::string Set(Vector2& out, const Json& v, RefResolver&) {
        float n[2] = {0, 0};
        auto error = detail::Numbers(v, 2, 2, n, Name());
        if (error.empty())
            out = {n[0], n[1]};
        return error;
    }
};

// Rotations are written as Euler angles in degrees.
template <> struct FieldCodec<Quaternion> {
    static constexpr const char* Name() { return "[x, y, z] degrees"; }
    // What was set need not read back as the same numbers: EulerAngles reports angles in [0, 360),
    // so [0, -90, 0] comes back as about [0, 270, 0], the same rotation.
    static Json Get(const Quaternion& q) {
        const Vector3 e = q.EulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    static std::string Set(Quaternion& out, const Json& v, RefResolver&) {
        float n[3] = {0, 0, 0};
        auto error = detail::Numbers(v, 3, 3, n, Name());
        if (error.empty())
            out = Quaternion::Euler(n[0], n[1], n[2]);
        return error;
    }
};

template <> struct FieldCodec<Color> {
    static constexpr const char* Name() { return "[r, g, b] or [r, g, b, a] in 0..1"; }
    static Json Get(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static std::string Set(Color& out, const Json& v, RefResolver&) {
        // Alpha keeps this 1 when only three numbers are given, so [1, 0, 0] is an opaque red and
        // Get writes it as [1, 0, 0, 1].
        float n[4] = {1, 1, 1, 1};
        auto error = detail::Numbers(v, 3, 4, n, Name());
        if (!error.empty())
            return error;
        // Every colour the game reads is a plain one (brightness has fields of its own, such as
        // a light's intensity): a channel past 1 is a slip, 255-style or a missing point.
        static constexpr const char* Channels[] = {"r", "g", "b", "a"};
        // Runs over the channels present in the JSON only. For [255, 0, 0] it stops at i = 0 and
        // the message ends in "channel r is 255, outside 0..1".
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!(n[i] >= 0.0f && n[i] <= 1.0f))
                return std::string("expected ") + Name() + ", got " + detail::Kind(v) + ": " + "channel " +
                       Channels[i] + " is " + JsonPreview(v[i]) + ", outside 0..1";
        }
        out = {n[0], n[1], n[2], n[3]};
        return {};
    }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static constexpr const char* Name() { return "integer"; }
    static Json Get(const E& v) { return static_cast<int>(v); }
    static std::string Set(E& out, const Json& v, RefResolver& refs) {
        int value = 0;
        // Goes through the int codec, so an enum shares its 32-bit range check and its error
        // texts.
        auto error = FieldCodec<int>::Set(value, v, refs);
        if (error.empty())
            out = static_cast<E>(value);
        return error;
    }
};

template <> struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* Name() { return "object id or null"; }
    static Json Get(const Ref<GameObject>& r) {
        // A destroyed object reads as null through Ref, so it is dumped as null and its name is
        // not touched.
        GameObject* o = r.Get();
        return o ? Json(o->Name()) : Json(nullptr);
    }
    static std::string Set(Ref<GameObject>& out, const Json& v, RefResolver& refs) {
        if (v.is_null()) {
            out = nullptr;
            return {};
        }
        std::string error;
        // The resolver has to fill error whenever it returns null, because an empty text returned
        // from Set means success.
        GameObject* o = refs.ResolveObject(v, error);
        if (!o)
            return error;
        out = o;
        return {};
    }
};

// A reference to a component is written as the id of the object that carries it.
template <class C>
requires std::derived_from<C, Component>
struct FieldCodec<Ref<C>> {
    static constexpr const char* Name() { return "object id or null"; }
    static Json Get(const Ref<C>& r) {
        C* c = r.Get();
        return c ? Json(c->Owner().Name()) : Json(nullptr);
    }
    static std::string Set(Ref<C>& out, const Json& v, RefResolver& refs) {
        if (v.is_null()) {
            out = nullptr;
            return {};
        }
        std::string error;
        GameObject* o = refs.ResolveObject(v, error);
        if (!o)
            return error;
        // The id names only the object, so the component is looked up on it by type. An object
        // without one is an error and leaves out unchanged.
        C* c = o->GetComponent<C>();
        if (!c)
            return "object " + JsonPreview(v) + " has no " + TypeOf<C>().name;
        out = c;
        return {};
    }
};

// A shared asset is written as its name.
template <class A>
requires std::derived_from<A, Asset>
struct FieldCodec<Ref<A>> {
    static constexpr const char* Name() { return "asset name or null"; }
    static Json Get(const Ref<A>& r) {
        A* a = r.Get();
        return a ? Json(a->Name()) : Json(nullptr);
    }
    static std::string Set(Ref<A>& out, const Json& v, RefResolver& refs) {
        if (v.is_null()) {
            out = nullptr;
            return {};
        }
        std::string error;
        void* found = refs.ResolveAsset(A::AssetKind, v, error);
        if (!found)
            return error;
        // The void pointer must have been made from an Asset*, so it goes back to Asset* first; a
        // direct cast to A* would give a wrong address if the Asset part did not start A. The
        // second cast is unchecked and relies on the resolver returning the kind it was asked for.
        out = static_cast<A*>(static_cast<Asset*>(found));
        return {};
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static constexpr const char* Name() { return "array"; }
    static Json Get(const std::vector<E>& items) {
        Json out = Json::array();
        for (const auto& item : items)
            out.push_back(FieldCodec<E>::Get(item));
        return out;
    }
    static std::string Set(std::vector<E>& out, const Json& v, RefResolver& refs) {
        if (!v.is_array())
            return "expected an array, got " + detail::Kind(v);
        // Elements go into a fresh vector that is moved in at the end, so a refused element leaves
        // out untouched. The array replaces the old contents and does not merge with them:
        // elements start from a default E, and record fields left out of the JSON take their
        // defaults.
        std::vector<E> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto error = FieldCodec<E>::Set(items[i], v[i], refs);
            // The index counts from 0 and nests with record keys, so a bad number deep in a file
            // can read "waves: [2]: delay: expected a number, got ...".
            if (!error.empty())
                return "[" + std::to_string(i) + "]: " + error;
        }
        out = std::move(items);
        return {};
    }
};

// Plain records (types with Describe that are not components) are JSON objects.
template <detail::Record R> struct FieldCodec<R> {
    static constexpr const char* Name() { return "record"; }
    static Json Get(const R& r) { return TypeOf<R>().Dump(&r); }
    static std::string Set(R& out, const Json& v, RefResolver& refs) {
        if (!v.is_object())
            return "expected a " + TypeOf<R>().name + " record, got " + detail::Kind(v);
        // The working copy needs both traits. A type lacking one is set in place, where fields
        // read before a refused one keep their new values.
        if constexpr (std::is_copy_constructible_v<R> && std::is_move_assignable_v<R>) {
            R record = out; // a refused value leaves the field as it was
            auto error = SetFields(record, v, refs);
            if (error.empty())
                out = std::move(record);
            return error;
        } else {
            return SetFields(out, v, refs);
        }
    }

private:
    static std::string SetFields(R& out, const Json& v, RefResolver& refs) {
        const TypeInfo& type = TypeOf<R>();
        // Fields the JSON does not mention keep the value they have in out. An unknown key is an
        // error, so a misspelt name is reported instead of ignored.
        for (const auto& [key, value] : v.items()) {
            const FieldInfo* f = type.FindField(key);
            if (!f)
                return type.name + " has no field '" + key + "'";
            // Tested ahead of the callback so that the message names the type and the field.
            if (f->readOnly)
                return type.name + "." + key + " cannot be set";
            auto error = f->set(&out, value, refs);
            if (!error.empty())
                return key + ": " + error;
        }
        return {};
    }
};

namespace detail {
template <class T> std::string NotA(const Component& target) {
    return "the target is a " + target.Type().name + ", not a " + TypeOf<T>().name;
}
// "number, number": what each argument of an operation is written as.
template <class Values, std::size_t... I> std::string ArgumentNames(std::index_sequence<I...>) {
    // For a tuple of std::string and int this gives "text, integer": the fold puts nothing before
    // item 0 and a comma before later ones.
    std::string names;
    ((names += (I == 0 ? "" : ", ") + std::string(FieldCodec<std::tuple_element_t<I, Values>>::Name())), ...);
    return names;
}
// Reads argument i from arg[i]; the first refused one names its position.
template <class Values, std::size_t... I>
std::string ReadArguments(Values& values, const Json& arg, RefResolver& refs, std::index_sequence<I...>) {
    std::string error;
    // The index arrives as an integral_constant, so its value is part of the type and can select
    // the tuple element at compile time. The fold calls this from left to right, and once error is
    // set the remaining calls return at once.
    auto read = [&](auto index) {
        constexpr std::size_t i = decltype(index)::value;
        if (!error.empty())
            return;
        // Indexes arg without a size check, so the caller must have made sure it is an array with
        // one element per argument.
        error = FieldCodec<std::tuple_element_t<i, Values>>::Set(std::get<i>(values), arg[i], refs);
        // Counted from 1, unlike array elements: a refused arg[1] is reported as "argument 2".
        if (!error.empty())
            error = "argument " + std::to_string(i + 1) + ": " + error;
    };
    (read(std::integral_constant<std::size_t, I>{}), ...);
    return error;
}
} // namespace detail

// Fills a TypeInfo from a type's Describe.
template <class T> class TypeBuilder {
public:
    // info must outlive the builder but not the callbacks. They capture member pointers by value
    // and nothing of the builder, so the finished TypeInfo can be returned or moved.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A plain field, written by files and scripts.
    template <class M, class C>
    requires std::derived_from<T, C> TypeBuilder& Field(std::string name, M C::*member) {
        // p has to be the address of the T object itself: a cast from void* adjusts nothing, so a
        // pointer to a base part lying elsewhere in T would reach the wrong bytes. The member may
        // belong to a base C, which lets a type list inherited fields.
        info_.fields.push_back(FieldInfo{
            std::move(name), FieldCodec<M>::Name(),
            [member](const void* p) { return FieldCodec<M>::Get(static_cast<const T*>(p)->*member); },
            [member](void* p, const Json& v, RefResolver& r) {
                return FieldCodec<M>::Set(static_cast<T*>(p)->*member, v, r);
            },
            false});
        return *this;
    }
    // A value read through a getter and written through a setter (which may act).
    template <class M, class C, class S>
    requires std::derived_from<T, C> TypeBuilder& Property(std::string name, M (C::*getter)() const,
                                                           void (S::*setter)(M)) {
        using V = std::remove_cvref_t<M>;
        // V is M without const and reference, so a getter returning const std::string& uses the
        // std::string codec. Getter and setter must agree on M exactly but may be declared in
        // different classes.
        info_.fields.push_back(FieldInfo{
            std::move(name), FieldCodec<V>::Name(),
            [getter](const void* p) { return FieldCodec<V>::Get((static_cast<const T*>(p)->*getter)()); },
            [setter](void* p, const Json& v, RefResolver& r) {
                // Starts from a default V and not from the getter's value, so a record with some
                // keys left out reaches the setter with defaults in those fields.
                V value{};
                auto error = FieldCodec<V>::Set(value, v, r);
                // The setter may have effects, so it runs only once the whole value has been
                // accepted.
                if (error.empty())
                    (static_cast<T*>(p)->*setter)(value);
                return error;
            },
            false});
        return *this;
    }
    // A value scripts and reports may read but nothing may write.
    template <class M, class C>
    requires std::derived_from<T, C> TypeBuilder& ReadOnly(std::string name, M (C::*getter)() const) {
        using V = std::remove_cvref_t<M>;
        // The callback refuses by itself as well, for a caller that does not look at the readOnly
        // flag.
        info_.fields.push_back(FieldInfo{
            std::move(name), FieldCodec<V>::Name(),
            [getter](const void* p) { return FieldCodec<V>::Get((static_cast<const T*>(p)->*getter)()); },
            [](void*, const Json&, RefResolver&) { return std::string("read-only"); }, true});
        return *this;
    }
    // A public operation without an argument.
    template <class R, class C>
    requires std::derived_from<T, C> TypeBuilder& Operation(std::string name, R (C::*fn)()) {
        info_.operations.push_back(OperationInfo{
            std::move(name), "", 0,
            [fn](Component& target, const Json& arg, RefResolver&, std::function<void()>& call) {
                // Only null counts as no argument; an empty array or an empty text is refused.
                if (!arg.is_null())
                    return std::string("takes no argument");
                // For a component of another type the cast gives null, which Ref holds as absent.
                Ref<T> ref(dynamic_cast<T*>(&target));
                if (!ref)
                    return detail::NotA<T>(target);
                // Nothing runs yet. The callable holds the target weakly, so it may be stored for
                // longer than the component lives; run after that, Required() throws
                // MissingReferenceError and the operation is not entered.
                call = [ref, fn] {
                    (ref.Required().*fn)();
                };
                return std::string();
            }});
        return *this;
    }
    // A public operation with one argument, given in the binding or the script.
    template <class R, class C, class A>
    requires std::derived_from<T, C> TypeBuilder& Operation(std::string name, R (C::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        info_.operations.push_back(OperationInfo{
            std::move(name), FieldCodec<V>::Name(), 1,
            [fn](Component& target, const Json& arg, RefResolver& refs, std::function<void()>& call) {
                // The argument is converted once, here, and later runs of the callable pass the
                // same stored value. A bad argument is thus reported before anything is called,
                // and ahead of a target of the wrong type.
                V value{};
                auto error = FieldCodec<V>::Set(value, arg, refs);
                if (!error.empty())
                    return error;
                Ref<T> ref(dynamic_cast<T*>(&target));
                if (!ref)
                    return detail::NotA<T>(target);
                // The lambda is not mutable, so value is const when passed and the operation has
                // to take it by value or const reference. An argument that is itself a Ref is
                // stored weakly and may be absent by the time of the call.
                call = [ref, fn, value] {
                    (ref.Required().*fn)(value);
                };
                return std::string();
            }});
        return *this;
    }
    // A public operation with several arguments, given as a JSON array of one value each
    // (["x", 2]), every one read and checked as the field of its type would be.
    template <class R, class C, class A1, class A2, class... Rest>
    requires std::derived_from<T, C> TypeBuilder& Operation(std::string name, R (C::*fn)(A1, A2, Rest...)) {
        using Values =
            std::tuple<std::remove_cvref_t<A1>, std::remove_cvref_t<A2>, std::remove_cvref_t<Rest>...>;
        // At least 2, since A1 and A2 are named apart from the pack; that keeps this overload from
        // competing with the one for a single argument.
        constexpr std::size_t count = std::tuple_size_v<Values>;
        info_.operations.push_back(OperationInfo{
            std::move(name), detail::ArgumentNames<Values>(std::make_index_sequence<count>{}),
            static_cast<int>(count),
            [fn](Component& target, const Json& arg, RefResolver& refs, std::function<void()>& call) {
                // Must come before ReadArguments, which relies on the count. For a text and an
                // integer, a list of one value gives "takes 2 arguments (text, integer), given as
                // a list of 2 values; got ...".
                if (!arg.is_array() || arg.size() != count)
                    return "takes " + std::to_string(count) + " arguments (" +
                           detail::ArgumentNames<Values>(std::make_index_sequence<count>{}) +
                           "), given as a list of " + std::to_string(count) + " values; got " +
                           detail::Kind(arg);
                Values values{};
                auto error = detail::ReadArguments(values, arg, refs, std::make_index_sequence<count>{});
                if (!error.empty())
                    return error;
                Ref<T> ref(dynamic_cast<T*>(&target));
                if (!ref)
                    return detail::NotA<T>(target);
                call = [ref, fn, values] {
                    // Unpacks the tuple into the parameters in declared order; a result of the
                    // operation is dropped.
                    std::apply([&](const auto&... v) { (ref.Required().*fn)(v...); }, values);
                };
                return std::string();
            }});
        return *this;
    }

    // The check of the whole value after a file has set its fields (TypeInfo::check).
    template <class C>
    requires std::derived_from<T, C> TypeBuilder& Check(void (C::*fn)(std::vector<std::string>&) const) {
        // There is one slot per type, so a second Check in the same Describe replaces the first.
        info_.check = [fn](const void* p, std::vector<std::string>& problems) {
            (static_cast<const T*>(p)->*fn)(problems);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
// Takes whatever T offers: parts that do not apply to it, such as create for a plain record, keep
// the defaults of TypeInfo.
template <class T> TypeInfo BuildTypeInfo() {
    TypeInfo info;
    if constexpr (requires { T::TypeName; })
        info.name = T::TypeName;
    else
        info.name = ReadableTypeName(typeid(T));
    if constexpr (Described<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
    // A component that cannot be built without arguments leaves create unset, so it can be
    // described but not made from its TypeInfo.
    if constexpr (std::derived_from<T, Component> && std::is_default_constructible_v<T> &&
                  !std::is_abstract_v<T>)
        info.create = [] {
            return std::unique_ptr<Component>(std::make_unique<T>());
        };
    if constexpr (std::derived_from<T, Component>) {
        // A hook the type hides (a protected or private override) cannot be inspected from
        // here; it counts as overridden so it is still called.
        using Hook = void (Component::*)();
        // A pointer to an inherited member has the type of the class that declares it. If T and
        // the classes between it and Component leave the hook alone, the type equals Hook and the
        // bit stays clear; an override at any of those levels changes the type and sets the bit.
        if constexpr (requires { &T::FixedUpdate; }) {
            if (!std::is_same_v<decltype(&T::FixedUpdate), Hook>)
                info.callbacks |= CallsFixedUpdate;
        } else {
            info.callbacks |= CallsFixedUpdate;
        }
        if constexpr (requires { &T::Update; }) {
            if (!std::is_same_v<decltype(&T::Update), Hook>)
                info.callbacks |= CallsUpdate;
        } else {
            info.callbacks |= CallsUpdate;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if (!std::is_same_v<decltype(&T::LateUpdate), Hook>)
                info.callbacks |= CallsLateUpdate;
        } else {
            info.callbacks |= CallsLateUpdate;
        }
    }
    return info;
}
} // namespace detail

// The one description of T, built on first use and never changed after.
template <class T> const TypeInfo& TypeOf() {
    // Describe must not ask for TypeOf<T>() of its own T, because re-entering the initialisation
    // of a local static is undefined. Other threads arriving meanwhile wait for it to finish.
    // Later calls return the same object, so the reference may be kept.
    static const TypeInfo info = detail::BuildTypeInfo<T>();
    return info;
}

} // namespace engine
