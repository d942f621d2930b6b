/*
 * Commits the store's pending save at both hooks, and does nothing while no store is set.
 */
#include "game/core/ProfileSaver.h"

#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"

void ProfileSaver::OnSceneLoadPoint(engine::World&) {
    Commit();
}

void ProfileSaver::OnFrameEnd(engine::World&) {
    Commit();
}

void ProfileSaver::Commit() {
    if (Preferences::HasStore())
        Preferences::Store().CommitPending();
}
