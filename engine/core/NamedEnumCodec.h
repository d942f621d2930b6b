#pragma once

#include "engine/core/Reflection.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// One value of an enum with the name scene files use for it.
template <class E> struct EnumName {
    E value;
    std::string_view name;
};

// Reads and writes an enum as one of its names; a file giving any other name is told the
// choices. Use as `template <> struct FieldCodec<E> : NamedEnumCodec<E, Names> {};`.
template <class E, const auto& Names> struct NamedEnumCodec {
    static std::string Name() {
        std::string out = "one of";
        for (const auto& n : Names)
            out += (&n == &Names[0] ? " " : ", ") + std::string(n.name);
        return out;
    }
    static Json Get(const E& v) {
        for (const auto& n : Names)
            if (n.value == v)
                return std::string(n.name);
        return nullptr;
    }
    static std::string Set(E& out, const Json& v, RefResolver&) {
        if (v.is_string())
            for (const auto& n : Names)
                if (v.get<std::string>() == n.name) {
                    out = n.value;
                    return {};
                }
        return "expected " + Name() + ", got " + detail::Kind(v);
    }
};

} // namespace engine
