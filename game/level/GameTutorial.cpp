/*
 * Walks through the messages in Instruction one at a time: `x` is the number of the answer
 * awaited, counted from 1, and `nextMsg` tells whether an answer is accepted now. ShowInstruction
 * hides the answered message and starts NextMessage, which after a pause shows the following one
 * or, after the last, reports to the LevelManager.
 */
#include "game/level/GameTutorial.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/level/LevelManager.h"

namespace {
constexpr float MessagePause = 3.0f; // seconds of game time between an answer and the next message
} // namespace

void GameTutorial::Describe(engine::TypeBuilder<GameTutorial>& type) {
    type.Field("Instruction", &GameTutorial::Instruction);
    type.Field("MsgPanel", &GameTutorial::MsgPanel);
    type.Field("nextMsg", &GameTutorial::nextMsg);
    type.Field("x", &GameTutorial::x);
    type.Operation("ShowInstruction", &GameTutorial::ShowInstruction);
}

void GameTutorial::Start() {
    if (Instruction.empty()) {
        GetWorld().Log().Error("GameTutorial on '" + Owner().Name() +
                               "': Instruction is empty; the tutorial needs at least one message");
        return;
    }
    MsgPanel->SetActive(true);
    Instruction[0]->SetActive(true);
    nextMsg = true;
    // With x at 0 beforehand, this makes 1 the awaited answer.
    x = x + 1;
}

void GameTutorial::ShowInstruction(int count) {
    // Drops answers given during the pause, when nextMsg is false, and those for another message.
    if (!nextMsg || x != count)
        return;
    if (count < 1 || count > static_cast<int>(Instruction.size()))
        return; // only when x was set out of range from outside
    x = count + 1;
    // The pause in NextMessage counts game time, so at a scale of 0 it would never end.
    GetWorld().SetTimeScale(1.0f);
    MsgPanel->SetActive(false);
    Instruction[static_cast<std::size_t>(count - 1)]->SetActive(false);
    nextMsg = false;
    StartCoroutine(NextMessage(count));
}

engine::Routine GameTutorial::NextMessage(int count) {
    co_await engine::Wait(MessagePause);
    // Numbers start at 1 and positions at 0, so count is also the next message's position: of 3
    // messages, answer 1 brings up Instruction[1], and answer 3 ends the tutorial.
    if (count != static_cast<int>(Instruction.size())) {
        MsgPanel->SetActive(true);
        Instruction[static_cast<std::size_t>(count)]->SetActive(true);
        nextMsg = true;
        co_return;
    }
    engine::GameObject* controller = GetWorld().FindWithTag("GameController");
    engine::Ref<LevelManager> driver(controller ? controller->GetComponent<LevelManager>() : nullptr);
    // Lowered before the check so that OnLevelCheck runs with the new count.
    driver->Objectives -= 1;
    driver->OnLevelCheck();
}
