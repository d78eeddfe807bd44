#pragma once
// Every character's sprite frames, from the list of names in "Datas/CharacterDatas" (names
// separated by ",", nothing trimmed) and the folders "Characters/<name>/<animation>".
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/sprite.h"
#include "game/data/modules.h"

using SpriteList = std::vector<const eng::Sprite*>;

// The seven animations of one character, frames in playing order.
struct SCR_CharacterSpriteSet {
    SpriteList idle;   // "Idle"
    SpriteList run;    // "Run"
    SpriteList die_1;  // "Die"
    SpriteList die_2;  // "Die2"
    SpriteList win_1;  // "Win"
    SpriteList win_2;  // "Win2"
    SpriteList win_3;  // "Win3"
};

class SCR_AnimationLoader : public SCR_BaseModule {
  public:
    static constexpr const char* DEFAULT_CHARACTER = "Default";

    std::map<std::string, SCR_CharacterSpriteSet, std::less<>> characterAnims;
    // The character names in file order, each once.
    std::vector<std::string> characterName;

    // Loads the set of every listed name. A name listed again is reported and left out (the
    // first one counts); a list without "Default" is reported. No text: no characters.
    explicit SCR_AnimationLoader(const std::optional<std::string>& characterDatas);
    void AddCharacterSpriteSet(const std::string& name);
    // The set of `name`, or the "Default" set when `name` has none.
    const SCR_CharacterSpriteSet& GetCharacter(std::string_view name) const;
    // The "Default" set; an empty set when the list has no "Default".
    const SCR_CharacterSpriteSet& GetDefault() const;
    // The first idle frame of the character's set, or none when it has no idle frame.
    const eng::Sprite* GetIcon(std::string_view character) const;

  private:
    // The frames at "Characters/<name>/<animation>"; an empty list, and an error line, for a
    // missing or empty folder.
    static SpriteList LoadSpriteList(const std::string& name, const char* animation);
};
