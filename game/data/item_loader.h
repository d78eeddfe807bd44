#pragma once
// The shop's prices, from "Datas/ItemShop": {"Character": [{"id": "Ranger", "price": 500}, ...]}.
// A skin the file does not list is free. Read-only.
#include <map>
#include <string>
#include <string_view>

#include "game/data/modules.h"

struct ShopItem {
    int price = 0;  // coins
};

class SCR_ItemLoader : public SCR_BaseModule {
  public:
    std::map<std::string, ShopItem, std::less<>> items;

    // `data` is the file's root node; a missing "Character" array gives no items. An entry
    // without a text "id", or whose id was already listed, is reported and left out (the first
    // entry of an id is kept).
    explicit SCR_ItemLoader(const eng::JsonNode& data);
    // The entry of that name, or a free item (not added to `items`).
    ShopItem GetItem(std::string_view item) const;
};
