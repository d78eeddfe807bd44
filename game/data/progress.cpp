/*
 * Loads the saved level and inventory from the preference store when the modules are made, and
 * writes them back under the same keys. Skins travel as one comma-joined string, split on load and
 * joined again after each new purchase.
 */
#include "game/data/progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/data/text.h"

SCR_LevelManager::SCR_LevelManager() : level_(eng::Prefs().GetInt(SAVE_LEVEL, 1)) {}

void SCR_LevelManager::Save() const {
    eng::Prefs().SetInt(SAVE_LEVEL, level_);
}

SCR_Inventory::SCR_Inventory()
    : currentCoins(eng::Prefs().GetInt(SAVE_KEY, 0)),
      skinUnlocked(SplitKeepingEmpty(eng::Prefs().GetString(SAVE_PLAYER_SKINS, ""), ',')) {
    // Only a foreign write can store a debt; the balance is never below 0, so 0 is stored in
    // its place (and the next start finds nothing to report).
    if (currentCoins < 0) {
        eng::LogError("Preference \"" + std::string(SAVE_KEY) + "\" holds a coin balance of " +
                      std::to_string(currentCoins) + "; read as 0");
        currentCoins = 0;
        eng::Prefs().SetInt(SAVE_KEY, currentCoins);
    }
}

void SCR_Inventory::ChangeCoin(int value) {
    // Added in 64 bits because the int sum could overflow: a balance of 2147483647 plus 10 is
    // clamped back to 2147483647, and 30 minus 50 becomes 0.
    const int64_t sum = static_cast<int64_t>(currentCoins) + value;
    currentCoins = static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
    eng::Prefs().SetInt(SAVE_KEY, currentCoins);
}

void SCR_Inventory::UnLockSkin(std::string_view skin) {
    // Keeps a skin from being listed twice and spares a needless write.
    if (WasUnlockedItem(skin)) return;
    skinUnlocked.emplace_back(skin);
    eng::Prefs().SetString(SAVE_PLAYER_SKINS, JoinWith(skinUnlocked, ','));
}

// Exact, case-sensitive match. The empty piece of a fresh install counts as an entry, so an empty
// name is found.
bool SCR_Inventory::WasUnlockedItem(std::string_view item) const {
    return std::find(skinUnlocked.begin(), skinUnlocked.end(), item) != skinUnlocked.end();
}
