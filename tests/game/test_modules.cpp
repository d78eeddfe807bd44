// The module registry and the data files as the modules read them.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/data/animation_loader.h"
#include "game/data/difficult_manager.h"
#include "game/data/enemy_properties_loader.h"
#include "game/data/game_data.h"
#include "game/data/item_loader.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "tests/game/game_test_support.h"

namespace {

// Prepares data files or stored values, builds the modules with InitModules and reads back what
// they made of them. The preparation has to come first, since the modules take their data while
// being built; a later change to a file shows only after another InitModules. Modules are looked
// up by type, and the unregistered type here serves as the lookup that must fail. The last test
// goes round the registry and calls the start-up file check directly.
struct NotAModule : SCR_BaseModule {};

class ModulesTest : public game_test::GameTest {};

TEST_F(ModulesTest, RegistersSixModulesAndNothingElse) {
    SCR_Modules::InitModules();
    EXPECT_TRUE(SCR_Modules::HasModule<SCR_LevelManager>());
    EXPECT_TRUE(SCR_Modules::HasModule<SCR_DifficultManager>());
    EXPECT_TRUE(SCR_Modules::HasModule<SCR_AnimationLoader>());
    EXPECT_TRUE(SCR_Modules::HasModule<SCR_EnemyPropertiesLoader>());
    EXPECT_TRUE(SCR_Modules::HasModule<SCR_Inventory>());
    EXPECT_TRUE(SCR_Modules::HasModule<SCR_ItemLoader>());
    EXPECT_FALSE(SCR_Modules::HasModule<NotAModule>());
    EXPECT_EQ(SCR_Modules::GetModule<NotAModule>(), nullptr);
}

TEST_F(ModulesTest, ARebuildMakesNewModulesFromTheStoredValues) {
    SCR_Modules::InitModules();
    const auto levels = SCR_Modules::GetModule<SCR_LevelManager>();
    const auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    EXPECT_EQ(levels->Level(), 1);
    levels->SetLevel(levels->Level() + 1);
    levels->Save();
    // The level is followed by an explicit Save, the coins and the skin are not, yet all of them
    // are expected after the rebuild: the inventory's changes must reach the store by themselves.
    inventory->ChangeCoin(40);
    inventory->UnLockSkin("Ranger");
    SCR_Modules::GetModule<SCR_DifficultManager>()->ChangeDifficult(1);

    SCR_Modules::InitModules();
    const auto newLevels = SCR_Modules::GetModule<SCR_LevelManager>();
    ASSERT_NE(newLevels, levels);
    EXPECT_EQ(newLevels->Level(), 2);
    EXPECT_EQ(SCR_Modules::GetModule<SCR_Inventory>()->currentCoins, 40);
    EXPECT_TRUE(SCR_Modules::GetModule<SCR_Inventory>()->WasUnlockedItem("Ranger"));
    EXPECT_EQ(SCR_Modules::GetModule<SCR_DifficultManager>()->index, 0)
        << "one row only: the index moved to 1, and reading Current pulled it back";
    // A module fetched before the rebuild still works on its own data.
    inventory->ChangeCoin(5);
    EXPECT_EQ(inventory->currentCoins, 45);
}

TEST_F(ModulesTest, DifficultyFileWithoutItsKeyGivesAModuleWithNoRows) {
    // The key is matched by case: the rows are looked up under DIFFICULT, so this lower-case one
    // counts as absent. The stored 2 would show up in index if the store were read.
    Write("Datas/Difficults.json", R"({"difficult": []})");
    eng::Prefs().SetInt("savedifficult", 2);
    SCR_Modules::InitModules();
    const auto difficulty = SCR_Modules::GetModule<SCR_DifficultManager>();
    ASSERT_NE(difficulty, nullptr);
    EXPECT_FALSE(difficulty->difficults.has_value());
    EXPECT_EQ(difficulty->Current(), nullptr);
    EXPECT_EQ(difficulty->index, 0) << "without data the store is not read";
}

TEST_F(ModulesTest, NumbersFollowTheReadingRules) {
    Write("Datas/Difficults.json", R"({"DIFFICULT": [
        {"targetEnemies": 12.9, "enemySpawnIntervalMin": 0.1, "percentZombie": -3.7,
         "percentDuck": "40", "enemySpawnIntervalMax": true}]})");
    SCR_Modules::InitModules();
    const SCR_Difficult* row = SCR_Modules::GetModule<SCR_DifficultManager>()->Current();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->targetEnemies, 12);            // fraction dropped
    // Rounding down would give -4 here, so a negative value is what tells the two ways of dropping
    // a fraction apart.
    EXPECT_EQ(row->percentZombie, -3);            // towards zero
    EXPECT_EQ(row->enemySpawnIntervalMin, 0.1f);  // nearest single-precision value
    EXPECT_EQ(row->enemySpeedExtra, 0);           // missing key
    EXPECT_EQ(row->percentDuck, 0);               // a text is not a number
    EXPECT_EQ(row->enemySpawnIntervalMax, 0);
}

TEST_F(ModulesTest, EnemySectionsAreFiledByType) {
    Write("Datas/Enemies.json", R"({"Normal": {"maxHealth": 3, "isFollowPlayer": true},
        "Duck": {"maxHealth": 1}, "Dog": {"maxHealth": 5}})");
    SCR_Modules::InitModules();
    const auto enemies = SCR_Modules::GetModule<SCR_EnemyPropertiesLoader>();
    // Section names and enum names differ: Normal is filed under ZOMBIE and Dog under ZOMBIE_DOG.
    EXPECT_EQ(enemies->GetProperties(EnemyType::ZOMBIE)["maxHealth"].AsInt(), 3);
    EXPECT_TRUE(enemies->GetProperties(EnemyType::ZOMBIE)["isFollowPlayer"].AsBool());
    EXPECT_EQ(enemies->GetProperties(EnemyType::DUCK)["maxHealth"].AsInt(), 1);
    EXPECT_TRUE(enemies->GetProperties(EnemyType::ZOMBIE_BOMB) == nullptr);
    EXPECT_TRUE(enemies->GetProperties(EnemyType::RANDOMLY) == nullptr);
    EXPECT_EQ(enemies->GetProperties(EnemyType::ZOMBIE_DOG)["chargeSpeed"].AsFloat(), 0);
    // The file has only three sections, so a type whose section is lacking still takes an entry,
    // with a node that compares equal to null.
    EXPECT_EQ(enemies->properties.size(), 4u);

    const SCR_EnemyPropertiesLoader none{eng::JsonNode()};
    EXPECT_TRUE(none.properties.empty());
    EXPECT_TRUE(none.GetProperties(EnemyType::ZOMBIE) == nullptr);
}

TEST_F(ModulesTest, ShopPricesKeepTheFirstOfARepeatedId) {
    Write("Datas/ItemShop.json", R"({"Character": [
        {"id": "Ranger", "price": 700}, {"id": "Medic"}, {"price": 5},
        {"id": "Ranger", "price": 1}, {"id": "ranger", "price": 9}]})");
    SCR_Modules::InitModules();
    const auto shop = SCR_Modules::GetModule<SCR_ItemLoader>();
    // Five rows leave three: the second Ranger and the row without an id are dropped, while ranger
    // stays because ids are matched by case.
    EXPECT_EQ(shop->items.size(), 3u);
    EXPECT_EQ(shop->GetItem("Ranger").price, 700);
    EXPECT_EQ(shop->GetItem("ranger").price, 9);
    EXPECT_EQ(shop->GetItem("Medic").price, 0);
    // An unlisted id and a listed one without a price both read as 0, so the price alone cannot
    // tell them apart. The lookup must also leave the map as it was, which the next check
    // confirms.
    EXPECT_EQ(shop->GetItem("Unlisted").price, 0);
    EXPECT_FALSE(shop->items.count("Unlisted"));
    EXPECT_TRUE(eng::LogContains("Ranger"));
    EXPECT_EQ(eng::LogErrors().size(), 2u) << "one line for the repeated id, one for no id";

    Write("Datas/ItemShop.json", R"({"Characters": []})");
    SCR_Modules::InitModules();
    EXPECT_TRUE(SCR_Modules::GetModule<SCR_ItemLoader>()->items.empty());
}

TEST_F(ModulesTest, AFaultyFileIsReportedAndTheModulesStillExist) {
    Remove("Datas/Enemies.json");
    Write("Datas/ItemShop.json", "{\"Character\": [");
    SCR_Modules::InitModules();
    EXPECT_TRUE(SCR_Modules::HasModule<SCR_EnemyPropertiesLoader>());
    EXPECT_TRUE(SCR_Modules::GetModule<SCR_ItemLoader>()->items.empty());
    const auto errors = eng::LogErrors();
    // Stops the test before the indexing below if an error is lacking. The order of the two errors
    // shows that the enemy file is read before the shop file.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Datas/Enemies.json is missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Datas/ItemShop.json is not valid JSON"), std::string::npos)
        << errors[1];
}

TEST_F(ModulesTest, StartCheckNamesTheFirstFaultyFile) {
    std::string error;
    EXPECT_TRUE(CheckGameDataFiles(&error)) << error;

    struct Case {
        const char* file;
        const char* contents;  // nullptr: missing
        const char* want;
    };
    const Case cases[] = {
        {"Datas/Difficults.json", nullptr, "Datas/Difficults.json is missing"},
        {"Datas/Enemies.json", "{\"Normal\": }", "Datas/Enemies.json is not valid JSON"},
        {"Datas/ItemShop.json", "", "Datas/ItemShop.json is not valid JSON"},
        {"Datas/CharacterDatas.txt", nullptr, "Datas/CharacterDatas.txt is missing"},
    };
    for (const Case& c : cases) {
        // Each case damages one file, so the fixture is set up anew for it and torn down after it;
        // otherwise the file missing from the first case would be reported in the later ones too.
        // The framework also calls both methods around the whole test, so they run twice in a row
        // at its start and end and must allow that.
        SetUp();
        if (c.contents)
            Write(c.file, c.contents);
        else
            Remove(c.file);
        EXPECT_FALSE(CheckGameDataFiles(&error)) << c.file;
        EXPECT_NE(error.find(c.want), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        TearDown();
    }
}

}  // namespace
