/*
 * Builds a sprite set for each distinct name in a comma-separated list and answers lookups from
 * that table. The constructor fills the map and the ordered name list together. Lookups fall back
 * from an unknown name to the default set, then to an empty one.
 */
#include "game/data/animation_loader.h"

#include "engine/log/log.h"
#include "game/data/text.h"

SCR_AnimationLoader::SCR_AnimationLoader(const std::optional<std::string>& characterDatas) {
    if (!characterDatas) return;
    // Empty pieces are kept, so "A,,B" also files a character under the empty name.
    for (std::string& name : SplitKeepingEmpty(*characterDatas, ',')) {
        // The map doubles as the record of names seen: a name is filed even when all its folders
        // fail to load, so its repeat is still caught.
        if (characterAnims.count(name)) {
            eng::LogError("AnimationLoader: the character \"" + name +
                          "\" is listed more than once; the first entry is kept");
            continue;
        }
        characterName.push_back(name);
        AddCharacterSpriteSet(name);
    }
    if (!characterAnims.count(DEFAULT_CHARACTER))
        eng::LogError(std::string("AnimationLoader: the character list has no \"") +
                      DEFAULT_CHARACTER + "\"");
}

SpriteList SCR_AnimationLoader::LoadSpriteList(const std::string& name, const char* animation) {
    const auto sprites = eng::LoadAllSprites("Characters/" + name + "/" + animation);
    if (!sprites) {
        eng::LogError("AnimationLoader Error with : " + name);
        return {};
    }
    if (sprites->empty()) {
        eng::LogError("AnimationLoader Empty with : " + name + " at " + animation);
        return {};
    }
    return *sprites;
}

void SCR_AnimationLoader::AddCharacterSpriteSet(const std::string& name) {
    SCR_CharacterSpriteSet set;
    set.idle = LoadSpriteList(name, "Idle");
    set.run = LoadSpriteList(name, "Run");
    set.die_1 = LoadSpriteList(name, "Die");
    set.die_2 = LoadSpriteList(name, "Die2");
    set.win_1 = LoadSpriteList(name, "Win");
    set.win_2 = LoadSpriteList(name, "Win2");
    set.win_3 = LoadSpriteList(name, "Win3");
    // Replaces a set already filed under this name, and leaves characterName untouched.
    characterAnims[name] = std::move(set);
}

const SCR_CharacterSpriteSet& SCR_AnimationLoader::GetCharacter(std::string_view name) const {
    auto it = characterAnims.find(name);
    return it == characterAnims.end() ? GetDefault() : it->second;
}

const SCR_CharacterSpriteSet& SCR_AnimationLoader::GetDefault() const {
    // Static, so the returned reference stays valid after the call.
    static const SCR_CharacterSpriteSet empty;
    auto it = characterAnims.find(DEFAULT_CHARACTER);
    return it == characterAnims.end() ? empty : it->second;
}

const eng::Sprite* SCR_AnimationLoader::GetIcon(std::string_view character) const {
    const SpriteList& idle = GetCharacter(character).idle;
    return idle.empty() ? nullptr : idle.front();
}
