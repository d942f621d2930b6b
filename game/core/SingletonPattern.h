#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/SingletonPatternBase.h"

// Base of a scene component of which a scene has at most one, reached through Instance
// instead of a held reference: `class LevelManager : public SingletonPattern<LevelManager>`.
template <class T> class SingletonPattern : public SingletonPatternBase {
public:
    // The scene's T. The cached one while its object lives; after a scene change the first
    // active T of the loaded scene; failing that, a T on a new empty object (declared
    // defaults only, no scene references).
    static T* Instance() {
        if (!_instance)
            _instance = CurrentWorld().template FindObjectOfType<T>();
        if (!_instance) {
            engine::GameObject& object = CurrentWorld().CreateObject(engine::TypeOf<T>().name);
            _instance = &object.template AddComponent<T>();
        }
        return _instance.Get();
    }

    // Does nothing; the instance is found on demand, never registered at creation.
    void Awake() override {}

private:
    // Outlives the scene that held it; reads absent once that object is destroyed.
    static inline engine::Ref<T> _instance;
};
