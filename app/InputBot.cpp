/*
 * Runs four countdowns, for the axes, the camera turn, the held button and the clicks, and hands
 * new choices to the hooks as each runs out. The timers start at zero, so the first Step chooses
 * in all four groups. Every draw comes from one generator, so for a run to repeat, the frame
 * times, the hooks that are set and the `buttons` list must match as well as the seed.
 */
#include "app/InputBot.h"

#include "engine/core/World.h"

namespace app {

namespace {

// Virtual buttons of the player's forms.
const char* const HeldButtons[] = {"Handbrake", "Jump", "Fire1", "Fire2", "Fire3"};

} // namespace

InputBot::InputBot(engine::World& world, InputHooks hooks, std::uint64_t seed)
    : world_(world), hooks_(std::move(hooks)), random_(seed) {
    // Never the menu, next-level or leaderboard buttons: the run stays in its level.
    buttons = {"InstructionOkButton", "TransformButton",  "PunchButton",        "KickButton",
               "JumpButton",          "TowButton",        "ResumeButton",       "CompleteRetryButton",
               "FailedRetryButton",   "FinalRetryButton", "ScoreUploadOkButton"};
}

float InputBot::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
}

void InputBot::Step(float seconds) {
    axesLeft_ -= seconds;
    if (axesLeft_ <= 0.0f && hooks_.axis) {
        // The timer is set afresh, not added to: with 0.02 s left and a 0.05 s frame, the 0.03 s
        // overshoot is dropped.
        axesLeft_ = Uniform(0.5f, 3.0f);
        // Mostly forward: a player mostly goes somewhere.
        hooks_.axis("Vertical", Uniform(0.0f, 1.0f) < 0.8f ? Uniform(0.3f, 1.0f) : Uniform(-1.0f, 0.0f));
        hooks_.axis("Horizontal", Uniform(0.0f, 1.0f) < 0.4f ? 0.0f : Uniform(-1.0f, 1.0f));
    }
    turnLeft_ -= seconds;
    if (turnLeft_ <= 0.0f) {
        turnLeft_ = Uniform(0.3f, 2.0f);
        // Half of the stretches leave the camera still. The value is sent on each Step as it is,
        // not scaled by `seconds`.
        turn_ = Uniform(0.0f, 1.0f) < 0.5f ? 0.0f : Uniform(-8.0f, 8.0f);
    }
    if (turn_ != 0.0f && hooks_.mouseMove)
        hooks_.mouseMove(turn_, Uniform(-1.0f, 1.0f));
    buttonLeft_ -= seconds;
    if (buttonLeft_ <= 0.0f && hooks_.button) {
        // The old button is let go before its name is overwritten, or it would stay down for good.
        if (!heldButton_.empty())
            hooks_.button(heldButton_, false);
        heldButton_.clear();
        buttonLeft_ = Uniform(0.2f, 2.0f);
        // Six times in ten nothing is held until the timer runs out again.
        if (Uniform(0.0f, 1.0f) < 0.4f) {
            heldButton_ = HeldButtons[std::uniform_int_distribution<std::size_t>(0, std::size(HeldButtons) -
                                                                                        1)(random_)];
            hooks_.button(heldButton_, true);
        }
    }
    clickLeft_ -= seconds;
    if (clickLeft_ <= 0.0f && hooks_.click && !buttons.empty()) {
        clickLeft_ = Uniform(0.5f, 3.0f);
        const std::string& name =
            buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random_)];
        if (engine::GameObject* target = world_.Find(name))
            hooks_.click(*target); // a hidden or inactive button just ignores it
    }
}

} // namespace app
