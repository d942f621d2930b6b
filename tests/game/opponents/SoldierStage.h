#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/opponents/GotHit.h"
#include "game/opponents/GunScript.h"
#include "game/opponents/Patrol.h"
#include "game/player/CombatCharacterController.h"
#include "packages/minimap/MinimapMarker.h"
#include "tests/game/opponents/OpponentStage.h"

#include <functional>
#include <string>

namespace opponents_test {

// Soldiers and the robot that fights them, on the opponents' stage. No navigation mesh:
// the soldiers' agents stand where they are placed, so distances are the test's to set.
struct SoldierStage : OpponentStage {
    engine::GameObject* robot = nullptr;
    engine::GameObject* punch = nullptr; // the robot's hit volume, tagged "Hitbox"
    engine::GameObject* punchEffect = nullptr;
    engine::GameObject* kickEffect = nullptr;
    engine::GameObject* deathSound = nullptr;

    explicit SoldierStage(int objectives = 2) : OpponentStage(objectives) {
        deathSound = &Object("DeathSound");
        auto& source = deathSound->AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = &clip;
    }

    // The robot as the player's active form, with its punch volume and hit effects.
    CombatCharacterController& Robot(Vector3 position) {
        auto form = world.CreateDetached("Torvane 3rd Person Combat Player");
        form->SetTag("Player");
        form->GetTransform().SetPosition(position);
        form->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        form->AddComponent<engine::Animator>().controller = &Controller({}, 4);
        auto& controller = form->AddComponent<CombatCharacterController>();
        auto volume = world.CreateDetached("PunchHitbox");
        volume->SetTag("Hitbox");
        auto& sphere = volume->AddComponent<engine::SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(0.5f);
        punch = &form->AddChild(std::move(volume));
        auto punchFx = world.CreateDetached("PunchEffect");
        punchFx->SetActive(false);
        punchEffect = &form->AddChild(std::move(punchFx));
        auto kickFx = world.CreateDetached("KickEffect");
        kickFx->SetActive(false);
        kickEffect = &form->AddChild(std::move(kickFx));
        controller.PunchEffect = punchEffect;
        controller.KickEffect = kickEffect;
        robot = &world.Adopt(std::move(form));
        driver->PlayerMain = robot;
        return *robot->GetComponent<CombatCharacterController>();
    }

    // A soldier at `position`, set up by `setup` before its creation step.
    Patrol& Soldier(Vector3 position, const std::function<void(Patrol&)>& setup = {},
                    const std::string& name = "Soldier") {
        auto object = world.CreateDetached(name);
        object->SetTag("PatrolAi");
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::NavMeshAgent>();
        auto& animator = object->AddComponent<engine::Animator>();
        engine::AnimatorController& controller = Controller({{"Walk", engine::ParameterType::Bool},
                                                             {"Run", engine::ParameterType::Bool},
                                                             {"Shoot", engine::ParameterType::Bool},
                                                             {"hit", engine::ParameterType::Bool}},
                                                            1);
        for (const char* state : {"Idle", "Death"}) {
            engine::AnimatorState added;
            added.name = state;
            controller.layers[0].states.push_back(added);
        }
        controller.layers[0].defaultState = "Idle";
        animator.controller = &controller;
        object->AddComponent<engine::BoxCollider>().SetSize({1, 3, 1});
        object->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        object->AddComponent<minimap::MinimapMarker>();
        auto& gunSound = object->AddComponent<engine::AudioSource>();
        gunSound.playOnAwake = false;
        auto hitObject = world.CreateDetached("HitSound");
        auto& hitSound = hitObject->AddComponent<engine::AudioSource>();
        hitSound.playOnAwake = false;
        hitSound.clip = &clip;
        object->AddChild(std::move(hitObject));
        Patrol& soldier = object->AddComponent<Patrol>();
        soldier.Hit = &hitSound;
        soldier.StartChaseDistance = 15;
        soldier.LoseDistance = 30;
        soldier.AttackRange = 8;
        auto head = world.CreateDetached("Head");
        head->GetTransform().SetLocalPosition({0, 3, 0});
        auto& headVolume = head->AddComponent<engine::SphereCollider>();
        headVolume.SetIsTrigger(true);
        headVolume.SetRadius(0.3f);
        head->AddComponent<GotHit>();
        object->AddChild(std::move(head));
        if (setup)
            setup(soldier);
        return *world.Adopt(std::move(object)).GetComponent<Patrol>();
    }

    // A gun's particle system, not playing at start: one particle a shot from a point.
    static engine::ParticleSystem& Particles(engine::GameObject& holder) {
        auto& system = holder.AddComponent<engine::ParticleSystem>();
        system.playOnAwake = false;
        system.looping = false;
        system.duration = 0.05f;
        system.rateOverTime = 0;
        system.bursts = {engine::ParticleBurst{}};
        system.shape.type = engine::ParticleShapeType::Point;
        return system;
    }

    // Gives a soldier its gun: a muzzle particle system on a child.
    GunScript& Arm(Patrol& soldier) {
        auto muzzle = world.CreateDetached("Muzzle");
        muzzle->GetTransform().SetLocalPosition({0, 1.5f, 0.5f});
        auto& particles = Particles(*muzzle);
        soldier.Owner().AddChild(std::move(muzzle));
        auto& gun = soldier.Owner().AddComponent<GunScript>();
        gun.MuzzleFlash = &particles;
        gun.FireSound = &clip;
        soldier.enemytype = Patrol::EnemyType::Range;
        return gun;
    }

    // A blow of the robot's punch volume landing on the soldier's body (as the physics reports it).
    void Punch(Patrol& soldier) {
        engine::Ref<engine::SphereCollider> volume = punch->GetComponent<engine::SphereCollider>();
        volume->SetEnabled(true);
        soldier.OnTriggerEnter(*volume);
    }
    void HeadHit(Patrol& soldier, engine::Collider& volume) {
        soldier.Owner().FindChild("Head")->GetComponent<GotHit>()->OnTriggerEnter(volume);
    }
    void PlacePlayer(Vector3 position) { driver->PlayerMain->GetTransform().SetPosition(position); }
};

} // namespace opponents_test
