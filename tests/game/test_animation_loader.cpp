// Character sprite sets: seven frame lists per listed name, "Default" as the fallback.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/data/animation_loader.h"
#include "tests/game/game_test_support.h"

namespace {

using Lines = std::vector<std::string>;

class AnimationLoaderTest : public game_test::GameTest {};

TEST_F(AnimationLoaderTest, UnlistedNamesFallBackToDefault) {
    WriteCharacter("Hero");
    const SCR_AnimationLoader loader(std::string("Default,Hero"));
    EXPECT_EQ(loader.characterName, (Lines{"Default", "Hero"}));
    EXPECT_EQ(loader.characterAnims.size(), 2u);
    // Addresses are compared, so the fallback has to be the default set itself and not an equal
    // copy.
    EXPECT_EQ(&loader.GetCharacter("Nobody"), &loader.GetDefault());
    EXPECT_EQ(&loader.GetCharacter("Default"), &loader.GetDefault());
    EXPECT_NE(&loader.GetCharacter("Hero"), &loader.GetDefault());
    const SCR_CharacterSpriteSet& hero = loader.GetCharacter("Hero");
    for (const SpriteList* frames :
         {&hero.idle, &hero.run, &hero.die_1, &hero.die_2, &hero.win_1, &hero.win_2, &hero.win_3})
        EXPECT_EQ(frames->size(), 1u);
    // WriteCharacter writes this frame as Win3_0.png; the sprite's name is the file name without
    // its extension.
    EXPECT_EQ(hero.win_3[0]->name, "Win3_0");
    EXPECT_EQ(loader.GetIcon("Hero"), hero.idle[0]);
    // The lookup of "Nobody" came before this check, so falling back must not log an error.
    EXPECT_TRUE(eng::LogErrors().empty());
}

TEST_F(AnimationLoaderTest, MissingAndEmptyFoldersAreLoggedExactly) {
    WriteCharacter("Hero", "Die2");  // an empty Die2 folder
    const SCR_AnimationLoader loader(std::string("Default,Hero,Ghost"));
    EXPECT_TRUE(loader.GetCharacter("Hero").die_2.empty());
    EXPECT_EQ(loader.GetCharacter("Hero").die_1.size(), 1u);
    EXPECT_TRUE(loader.characterAnims.count("Ghost")) << "a character without frames has a set";
    Lines want{"AnimationLoader Empty with : Hero at Die2"};
    // An empty folder gives one line for that animation. Ghost has no folders at all, so each of
    // its seven animations gives a line, after Hero's because the names are loaded in list order.
    want.insert(want.end(), 7, "AnimationLoader Error with : Ghost");
    EXPECT_EQ(eng::LogErrors(), want);
}

TEST_F(AnimationLoaderTest, NamesAreNotTrimmedAndATrailingCommaAddsAnEmptyName) {
    const SCR_AnimationLoader loader(std::string("Default, Default,"));
    EXPECT_EQ(loader.characterName, (Lines{"Default", " Default", ""}));
    // Neither " Default" nor the empty name has any folders, so each logs seven errors, 2 * 7 =
    // 14; the empty name is last, which leaves nothing after the colon below.
    EXPECT_EQ(eng::LogErrors().size(), 14u);
    EXPECT_EQ(eng::LogErrors().back(), "AnimationLoader Error with : ");
}

TEST_F(AnimationLoaderTest, ARepeatedNameIsReportedAndListedOnce) {
    // Hero gets all its frames here, so the single error expected below can come only from the
    // repeated name.
    WriteCharacter("Hero");
    const SCR_AnimationLoader loader(std::string("Default,Hero,Hero"));
    EXPECT_EQ(loader.characterName, (Lines{"Default", "Hero"}));
    ASSERT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_NE(eng::LogErrors()[0].find("\"Hero\""), std::string::npos) << eng::LogErrors()[0];
}

TEST_F(AnimationLoaderTest, AListWithoutDefaultHasAnEmptyFallback) {
    // The fixture has written Default's frames to disk, but the list leaves that name out, so the
    // fallback stays empty. Hero's own Idle folder exists without a frame, and GetIcon then gives
    // null instead of borrowing an icon.
    WriteCharacter("Hero", "Idle");
    const SCR_AnimationLoader loader(std::string("Hero"));
    EXPECT_TRUE(loader.GetCharacter("Nobody").run.empty());
    EXPECT_EQ(loader.GetIcon("Hero"), nullptr) << "no idle frame: no icon";
    EXPECT_TRUE(eng::LogContains("Default"));

    // With no list text at all, construction still completes and gives no names, not even the
    // empty one that a trailing comma adds.
    const SCR_AnimationLoader none{std::nullopt};
    EXPECT_TRUE(none.characterName.empty());
}

}  // namespace
