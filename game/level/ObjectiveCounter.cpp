/*
 * Polls the level driver each frame and turns its current level and remaining objectives into the
 * label's text. Update first settles whether the label's object is visible, then rewrites the text
 * only if the level or the count left differs from what was last written.
 */
#include "game/level/ObjectiveCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/level/LevelManager.h"

#include <algorithm>

void ObjectiveCounter::Describe(engine::TypeBuilder<ObjectiveCounter>& type) {
    type.Field("label", &ObjectiveCounter::label).Field("kinds", &ObjectiveCounter::kinds);
}

std::string ObjectiveCounter::Line(const std::string& kind, int objectives, int left) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With 5 objectives, 3 left gives 2 done, -1 left gives 5, and 7 left gives 0.
    const int done = std::clamp(objectives - std::max(left, 0), 0, std::max(objectives, 0));
    return kind + " " + std::to_string(done) + "/" + std::to_string(objectives);
}

void ObjectiveCounter::Awake() {
    if (!label)
        GetWorld().Log().Warning("ObjectiveCounter on '" + Owner().Name() +
                                 "': label is not set; no objective line");
}

void ObjectiveCounter::Update() {
    if (!label)
        return;
    const LevelManager* driver = LevelManager::Instance();
    const Level_Data* level = driver ? driver->CurrentLevelData() : nullptr;
    const int n = driver ? driver->Current : 0;
    // Levels count from 1, so n >= 1 must be tested before the cast, which would turn a negative n
    // into a huge index.
    const bool known = n >= 1 && static_cast<std::size_t>(n) <= kinds.size();
    const bool show = level && driver->PlayerPlaced() && level->Objective > 0 && known &&
                      !kinds[static_cast<std::size_t>(n - 1)].empty();
    // shown_ starts false, so without applied_ a label that begins active would not be hidden on
    // the first update.
    if (show != shown_ || !applied_) {
        label->Owner().SetActive(show);
        shown_ = show;
        applied_ = true;
    }
    // The level is compared too, because two levels can have the same count left but different
    // kinds or totals.
    if (!show || (n == shownLevel_ && driver->Objectives == shownLeft_))
        return;
    label->text = Line(kinds[static_cast<std::size_t>(n - 1)], level->Objective, driver->Objectives);
    shownLevel_ = n;
    shownLeft_ = driver->Objectives;
}
