#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

// Walks the player through a tutorial level: one message at a time, each answered by the
// action it asks for, 3 s between messages; the whole tutorial is one objective of the level.
class GameTutorial : public engine::Component {
public:
    static constexpr const char* TypeName = "GameTutorial";
    static void Describe(engine::TypeBuilder<GameTutorial>& type);

    std::vector<engine::Ref<engine::GameObject>> Instruction; // the message objects, in order; at least one
    engine::Ref<engine::GameObject> MsgPanel;                 // the panel behind the messages
    bool nextMsg = false;                                     // a message is on show and waits for its action
    int x = 0; // number of the message on show, from 1; 0 before the start

    void Start() override;
    // The action that message `count` (from 1) asks for was done; out of turn it does nothing.
    void ShowInstruction(int count);

private:
    engine::Routine NextMessage(int count);
};
