/*
 * Looks up type descriptions by name and lists named objects along with a getter for each. The
 * registry stores pointers to the TypeInfo objects, not copies, so every description must outlive
 * it.
 */
#pragma once

#include "engine/core/TypeInfo.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T> const TypeInfo& TypeOf();

// The component types scene files may name, and the process-wide objects scripts may read.
// Each module registers its own types at start-up.
class TypeRegistry {
public:
    struct Singleton {
        std::string name;
        const TypeInfo* type;
        std::function<void*()> instance;
    };

    template <class T> void Add() { Add(TypeOf<T>()); }
    // Registering a name again replaces the earlier type.
    void Add(const TypeInfo& type) { byName_[type.name] = &type; }
    const TypeInfo* Find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // The order is that of the hash map, so sort the result where a stable order matters.
        for (const auto& [name, type] : byName_)
            names.push_back(name);
        return names;
    }

    template <class T> void AddSingleton(std::string name, std::function<T*()> instance) {
        // The getter runs on each call of `instance`, not here. Its result loses its static type,
        // so `type` must be used to read it.
        singletons_.push_back({std::move(name), &TypeOf<T>(), [instance] {
                                   return static_cast<void*>(instance());
                               }});
    }
    const std::vector<Singleton>& Singletons() const { return singletons_; }
    const Singleton* FindSingleton(std::string_view name) const {
        // With duplicate names the first one added wins, unlike in Add.
        for (const auto& s : singletons_)
            if (s.name == name)
                return &s;
        return nullptr;
    }

private:
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::vector<Singleton> singletons_;
};

} // namespace engine
