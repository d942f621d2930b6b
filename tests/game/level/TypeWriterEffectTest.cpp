/*
 * Checks a hint that types itself one letter a frame. The fixture holds a world with one hidden
 * object; showing that object empties its text and types the first letter at once, and the frames
 * played by Step add the rest.
 */
#include "game/level/TypeWriterEffect.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

constexpr float Frame = 1.0f / 60.0f;

class TypeWriterEffectTest : public ::testing::Test {
protected:
    // Built while hidden, so no typing starts before a test shows the object, and mystring can
    // still be changed until then.
    TypeWriterEffectTest() : object_(world_.CreateObject("Hint")) {
        object_.SetActive(false);
        text_ = &object_.AddComponent<engine::Text>();
        text_->text = "from the scene";
        typer_ = &object_.AddComponent<TypeWriterEffect>();
        typer_->mystring = "Drive!";
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world_.Frame(Frame);
    }

    // Must stay above object_: members are initialised in the order they are declared, and object_
    // refers into this world.
    engine::World world_;
    engine::GameObject& object_;
    engine::Text* text_ = nullptr;
    TypeWriterEffect* typer_ = nullptr;
};

TEST_F(TypeWriterEffectTest, TypesOneCharacterAFrameAndStandsStillWhileTheGameIsFrozen) {
    object_.SetActive(true);
    EXPECT_EQ(typer_->text, text_);
    EXPECT_EQ(text_->text, "D") << "the widget is emptied, then the first character comes at once";
    Step(2);
    EXPECT_EQ(text_->text, "Dri");

    world_.SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(text_->text, "Dri");

    world_.SetTimeScale(1.0f);
    Step(3);
    EXPECT_EQ(text_->text, "Drive!");
    Step(5);
    EXPECT_EQ(text_->text, "Drive!");
}

TEST_F(TypeWriterEffectTest, ShownAgainItTypesFromTheStart) {
    object_.SetActive(true);
    Step(3);
    object_.SetActive(false);
    Step(3);
    EXPECT_EQ(text_->text, "Driv") << "hiding stops the typing where it is";
    object_.SetActive(true);
    EXPECT_EQ(text_->text, "D");
    Step(10);
    EXPECT_EQ(text_->text, "Drive!");
}

TEST_F(TypeWriterEffectTest, ShowTextTypesAgainAfterWhatIsShownInterleavedWithATypingUnderWay) {
    typer_->mystring = "ab";
    object_.SetActive(true);
    // Two typings now share one text. Showing typed "a" and this call adds its own "a" without
    // emptying; in the next frame each adds its "b", giving "aabb".
    typer_->ShowText();
    EXPECT_EQ(text_->text, "aa");
    Step(3);
    EXPECT_EQ(text_->text, "aabb");
    typer_->ShowText();
    Step(3);
    EXPECT_EQ(text_->text, "aabbab");
}

TEST_F(TypeWriterEffectTest, ALetterOfSeveralBytesIsTypedWhole) {
    // In UTF-8 these letters take 2, 3 and 1 bytes, so typing by bytes would show broken letters
    // in between.
    typer_->mystring = "Ü→x";
    object_.SetActive(true);
    EXPECT_EQ(text_->text, "Ü");
    Step();
    EXPECT_EQ(text_->text, "Ü→");
    Step();
    EXPECT_EQ(text_->text, "Ü→x");
}

} // namespace
