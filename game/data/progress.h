#pragma once
// The player's progress: the level reached, the coin balance and the bought skins. Both
// modules read the preference store when they are made; the inventory writes every change
// back at once, the level is written by Save.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/modules.h"

class SCR_LevelManager : public SCR_BaseModule {
  public:
    static constexpr const char* SAVE_LEVEL = "savelevel";

    SCR_LevelManager();
    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }  // not stored until Save
    void Save() const;

  private:
    int level_ = 1;
};

class SCR_Inventory : public SCR_BaseModule {
  public:
    static constexpr const char* SAVE_KEY = "SAVE_COINS";
    static constexpr const char* SAVE_PLAYER_SKINS = "SAVE_SKINS";

    // The coin balance; ChangeCoin keeps it at 0 or above.
    int currentCoins = 0;
    // Bought skins in the order bought, as stored: the stored text split at every ",", empty
    // pieces kept, so a fresh install holds one empty name and the first purchase is stored as
    // "," followed by the name.
    std::vector<std::string> skinUnlocked;

    SCR_Inventory();
    // Adds a signed amount; a result below 0 becomes 0 (and one past the int range stops at its
    // end). Stored at once.
    void ChangeCoin(int value);
    // Marks a skin as bought and stores the list; a skin already held changes nothing.
    void UnLockSkin(std::string_view skin);
    bool WasUnlockedItem(std::string_view item) const;
};
