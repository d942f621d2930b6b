#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"

#include <string>
#include <string_view>

namespace engine::detail {

// What asset entries may refer to when no other assets are at hand: nothing.
struct NoAssetRefs : RefResolver {
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "assets cannot refer to scene objects";
        return nullptr;
    }
};

// Reads one value of an asset entry with the same rules and messages as component fields,
// other assets named through `refs`; "" on success, else "<key>: <why>".
template <class T>
std::string ReadAssetValue(const Json& entry, std::string_view key, T& out, RefResolver& refs) {
    auto error = FieldCodec<T>::Set(out, entry.at(std::string(key)), refs);
    return error.empty() ? error : std::string(key) + ": " + error;
}

template <class T> std::string ReadAssetValue(const Json& entry, std::string_view key, T& out) {
    NoAssetRefs refs;
    return ReadAssetValue(entry, key, out, refs);
}

// The keys every asset entry may carry: "name" (kept on the asset) and "kind". True when
// `key` is one of them, with `error` set when its value is refused.
inline bool ReadCommonKey(const Json& entry, const std::string& key, Asset& asset, std::string& error) {
    if (key == "name") {
        std::string name;
        error = ReadAssetValue(entry, key, name);
        asset.SetName(std::move(name));
        return true;
    }
    if (key == "kind") {
        std::string kind;
        error = ReadAssetValue(entry, key, kind);
        return true;
    }
    return false;
}

} // namespace engine::detail
