/*
 * Builds the price table once from the parsed shop node, then answers lookups by name from it; a
 * price lookup never changes the table.
 */
#include "game/data/item_loader.h"

#include "engine/log/log.h"

SCR_ItemLoader::SCR_ItemLoader(const eng::JsonNode& data) {
    int position = 0;
    for (const eng::JsonNode& e : data["Character"].AsArray()) {
        const std::optional<std::string> id = e["id"].AsString();
        if (!id) {
            eng::LogError("ItemShop: entry " + std::to_string(position) +
                          " of \"Character\" has no id; it is left out");
        } else if (!items.emplace(*id, ShopItem{e["price"].AsInt()}).second) {
            eng::LogError("ItemShop: the id \"" + *id +
                          "\" is listed more than once; the first entry is kept");
        }
        // Rejected entries are counted too, so a reported number is the zero-based place in the
        // array.
        ++position;
    }
}

ShopItem SCR_ItemLoader::GetItem(std::string_view item) const {
    auto it = items.find(item);
    return it == items.end() ? ShopItem{} : it->second;
}
