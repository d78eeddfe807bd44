// Level, coins, bought skins and the difficulty index, as the preference store keeps them.
#include <gtest/gtest.h>

#include <climits>

#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/data/difficult_manager.h"
#include "game/data/progress.h"
#include "tests/game/game_test_support.h"

namespace {

using Names = std::vector<std::string>;

// Each test drives the real managers against the preference store and then reads the raw keys
// back. A second manager built in mid-test stands for the next launch: it knows only what was
// stored, so comparing the two shows what a call persisted and what it merely held in memory.
class ProgressTest : public game_test::GameTest {
  protected:
    // Builds n rows whose targetEnemies equals their own index, so the value read from Current()
    // tells which row is selected. Rows(3) gives rows 0, 1 and 2.
    static eng::JsonNode Rows(int n) {
        std::string text = "[";
        for (int i = 0; i < n; ++i)
            text += (i ? "," : "") + std::string("{\"targetEnemies\": ") + std::to_string(i) + "}";
        return eng::JsonNode::Parse(text + "]");
    }
};

TEST_F(ProgressTest, FreshInstall) {
    const SCR_LevelManager levels;
    const SCR_Inventory inventory;
    EXPECT_EQ(levels.Level(), 1);
    EXPECT_EQ(inventory.currentCoins, 0);
    // An empty stored string splits into one empty name, not into no names. That entry stays in
    // the list and causes the leading comma seen once a skin is bought.
    EXPECT_EQ(inventory.skinUnlocked, Names{""});
    EXPECT_FALSE(inventory.WasUnlockedItem("Ranger"));
}

TEST_F(ProgressTest, CoinsNeverGoBelowZeroNorWrapAround) {
    eng::Prefs().SetInt("SAVE_COINS", 30);
    SCR_Inventory inventory;
    inventory.ChangeCoin(-50);
    EXPECT_EQ(inventory.currentCoins, 0);
    EXPECT_EQ(eng::Prefs().GetInt("SAVE_COINS", -1), 0);
    inventory.ChangeCoin(INT_MAX);
    inventory.ChangeCoin(30);
    EXPECT_EQ(inventory.currentCoins, INT_MAX);
    // INT_MAX + INT_MIN is -1, so even the largest possible withdrawal from a full purse lands
    // below zero and is held at 0.
    inventory.ChangeCoin(INT_MIN);
    EXPECT_EQ(inventory.currentCoins, 0);
}

// A debt only a foreign write can leave (or a balance once wrapped past the int range) reads
// as an empty purse, is named once, and 0 is stored in its place.
TEST_F(ProgressTest, AStoredDebtReadsAsNoCoinsAndIsPutRight) {
    // What 3,000,000,000 becomes after wrapping in 32 bits: 3,000,000,000 - 4,294,967,296.
    eng::Prefs().SetInt("SAVE_COINS", -1294967296);
    EXPECT_EQ(SCR_Inventory().currentCoins, 0);
    EXPECT_EQ(eng::Prefs().GetInt("SAVE_COINS", -1), 0);
    EXPECT_EQ(SCR_Inventory().currentCoins, 0);
    // Two inventories were built, but the second already found the stored 0, so only the first
    // complains.
    ASSERT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_NE(eng::LogErrors()[0].find("\"SAVE_COINS\" holds a coin balance of -1294967296"),
              std::string::npos)
        << eng::LogErrors()[0];
}

TEST_F(ProgressTest, BoughtSkinsAreStoredAfterALeadingComma) {
    SCR_Inventory inventory;
    inventory.UnLockSkin("A");
    EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", "?"), ",A");
    EXPECT_EQ(SCR_Inventory().skinUnlocked, (Names{"", "A"}));

    // Overwriting the key behind the inventory's back exposes any write: had the repeated unlock
    // stored the list, the sentinel would be gone.
    eng::Prefs().SetString("SAVE_SKINS", "sentinel");
    inventory.UnLockSkin("A");
    EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", "?"), "sentinel")
        << "a held skin stores nothing";
    // The list is written whole from memory, so the next real purchase replaces the sentinel and
    // loses nothing.
    inventory.UnLockSkin("B");
    EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", "?"), ",A,B");
    EXPECT_FALSE(inventory.WasUnlockedItem("a")) << "names are compared exactly";
}

TEST_F(ProgressTest, StrayCommasAreKeptAsEmptyNames) {
    eng::Prefs().SetString("SAVE_SKINS", "A,,B,");
    SCR_Inventory inventory;
    EXPECT_EQ(inventory.skinUnlocked, (Names{"A", "", "B", ""}));
    inventory.UnLockSkin("C");
    EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", "?"), "A,,B,,C");
}

TEST_F(ProgressTest, LevelIsStoredOnlyBySave) {
    SCR_LevelManager levels;
    levels.SetLevel(5);
    EXPECT_EQ(SCR_LevelManager().Level(), 1);
    levels.Save();
    EXPECT_EQ(eng::Prefs().GetInt("savelevel", 0), 5);
    EXPECT_EQ(SCR_LevelManager().Level(), 5);
}

TEST_F(ProgressTest, VictoriesWalkTheTableAndStayOnTheLastRow) {
    SCR_DifficultManager difficulty(Rows(3));
    ASSERT_EQ(difficulty.Current()->targetEnemies, 0);
    EXPECT_EQ(difficulty.ChangeDifficult(1)->targetEnemies, 1);
    EXPECT_EQ(eng::Prefs().GetInt("savedifficult", -1), 1);
    EXPECT_EQ(difficulty.ChangeDifficult(1)->targetEnemies, 2);
    EXPECT_EQ(eng::Prefs().GetInt("savedifficult", -1), 2);
    // The index would become 3 with only rows 0 to 2, so it returns to 2 both in memory and in the
    // store.
    EXPECT_EQ(difficulty.ChangeDifficult(1)->targetEnemies, 2);
    EXPECT_EQ(eng::Prefs().GetInt("savedifficult", -1), 2) << "3 was stored, then pulled back";
    EXPECT_EQ(SCR_DifficultManager(Rows(3)).Current()->targetEnemies, 2);
}

TEST_F(ProgressTest, StoredIndexOutsideTheTableIsClampedAndStored) {
    struct Case {
        int stored, row;
    };
    // With four rows the last index is 3: 10 and 4 come down to it, 3 is left alone, and -2 rises
    // to 0.
    for (const Case c : {Case{10, 3}, Case{4, 3}, Case{3, 3}, Case{-2, 0}}) {
        eng::Prefs().SetInt("savedifficult", c.stored);
        SCR_DifficultManager difficulty(Rows(4));
        ASSERT_NE(difficulty.Current(), nullptr);
        EXPECT_EQ(difficulty.Current()->targetEnemies, c.row) << c.stored;
        EXPECT_EQ(eng::Prefs().GetInt("savedifficult", 99), c.row) << c.stored;
    }
}

TEST_F(ProgressTest, NoRowsMeansNoCurrentRowAndResetIsNotStored) {
    SCR_DifficultManager empty(eng::JsonNode::Parse("[]"));
    // An empty array still counts as a parsed table; callers must therefore test the row pointer,
    // not just the table's presence.
    EXPECT_TRUE(empty.difficults.has_value());
    EXPECT_EQ(empty.Current(), nullptr);
    EXPECT_EQ(empty.ChangeDifficult(1), nullptr);

    eng::Prefs().SetInt("savedifficult", 2);
    SCR_DifficultManager difficulty(Rows(4));
    difficulty.Reset();
    EXPECT_EQ(difficulty.Current()->targetEnemies, 0);
    EXPECT_EQ(SCR_DifficultManager(Rows(4)).Current()->targetEnemies, 2) << "the reset is lost";
}

}  // namespace
