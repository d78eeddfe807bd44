// The shop's prices: any "Datas/ItemShop" text gives a price list, every listed id is found
// again, and an unlisted one is free.
#include "engine/json/json.h"
#include "game/data/data_check.h"
#include "game/data/item_loader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const eng::JsonNode root = eng::JsonNode::Parse(fuzz::Text(data, size));
    fuzz::CheckOneLineEach(CheckItemShopData(root, {"Default", "Ranger", "line\nbreak"}));
    SCR_ItemLoader loader(root);
    for (const auto& [id, item] : loader.items)
        if (loader.GetItem(id).price != item.price) __builtin_trap();
    if (!loader.items.count("\x01unlisted") && loader.GetItem("\x01unlisted").price != 0)
        __builtin_trap();
    return 0;
}
