// The canvas and its screens, laid out for a portrait phone: every control sits inside the
// safe area, buttons are at least 170 canvas units tall (about 80 pixels on a 540 x 960
// screen), and text is 72 canvas units or more.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/core/gameplay.h"
#include "game/ui/character_shop.h"
#include "game/ui/game_menu.h"
#include "game/ui/game_pause.h"
#include "game/ui/game_setting.h"
#include "game/ui/menu_hints.h"
#include "game/ui/popup_claim.h"
#include "game/ui/result_screens.h"
#include "game/ui/run_summary.h"
#include "game/ui/shop_labels.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "game/world/camera_controller.h"
#include "scene/scene_parts.h"
#include "scene/scene_values.h"
#include "scene/ui_build.h"

namespace game {
namespace {

using namespace ui_build;
using eng::GameObject;
using eng::Vec2;

constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0};

// Light text over the field: a dark rim keeps it readable on every ground.
eng::ui::Text* Rimmed(eng::ui::Text* label) {
    label->outlineColor = values::kRimColor;
    label->outlineWidth = values::kRimWidth;
    label->shrinkToFit = true;
    return label;
}

// The screen's area less the safe-area insets.
GameObject* SafeArea(GameObject* screen) {
    GameObject* safe = Fill(screen, "SafeArea");
    auto* rect = safe->GetComponent<eng::ui::RectTransform>();
    rect->anchoredPosition = {0, (values::kSafeBottom - values::kSafeTop) * 0.5f};
    rect->sizeDelta = {-2 * values::kSafeSide, -(values::kSafeTop + values::kSafeBottom)};
    return safe;
}

// A screen filling the canvas, built switched off: the director shows it.
template <class Screen>
Screen* AddScreen(GameObject* canvas, const char* name) {
    GameObject* object = Fill(canvas, name);
    auto* screen = object->AddComponent<Screen>();
    object->SetActive(false);
    return screen;
}

// The coin balance at the top right: the counter's text, right-aligned before the coin.
eng::ui::Text* CoinBar(GameObject* parent) {
    GameObject* bar = Rect(parent, "CoinBar", kTopRight, {0, -25}, values::kCoinBarSize);
    AddImage(Rect(bar, "Coin", {1, 0.5f}, {0, 0}, {96, 96}), "Sprites/UI/Icons/Icon_Coin");
    GameObject* text = Rect(bar, "CoinText", {1, 0.5f}, {-116, 0}, {300, 110});
    eng::ui::Text* label =
        AddText(text, "0", values::kTextMedium, eng::HAlign::Right, eng::VAlign::Middle);
    label->color = values::kCoinColor;
    label->raycastTarget = false;
    return Rimmed(label);
}

GameObject* IconButton(GameObject* parent, const char* name, Vec2 anchor, Vec2 position,
                       const char* icon, std::function<void()> onClick) {
    GameObject* object = Rect(parent, name, anchor, position, values::kRoundButtonSize);
    AddButton(object, "Sprites/UI/Buttons/Button_Round", std::move(onClick));
    AddImage(Rect(object, "Icon", kCentre, {0, 0}, values::kIconSize), icon)->raycastTarget = false;
    return object;
}

GameObject* TextButton(GameObject* parent, const char* name, Vec2 anchor, Vec2 position,
                       const char* sprite, const char* text, std::function<void()> onClick) {
    GameObject* object = Rect(parent, name, anchor, position, values::kButtonSize);
    AddButton(object, sprite, std::move(onClick));
    Label(object, "Label", text, values::kTextLarge)->shrinkToFit = true;
    return object;
}

// A dimmed backdrop and a panel with a header ribbon; returns the panel.
GameObject* Panel(GameObject* parent, const char* header, Vec2 size = values::kPanelSize) {
    AddImage(Fill(parent, "Dim"), "", {0, 0, 0, 0.55f});
    GameObject* panel = Rect(parent, "Panel", kCentre, {0, 0}, size);
    AddImage(panel, "Sprites/UI/Panels/Panel");
    GameObject* ribbon = Rect(panel, "Header", kTop, {0, 60}, {600, 150});
    AddImage(ribbon, "Sprites/UI/Panels/Header")->raycastTarget = false;
    // The ribbon's lettering keeps clear of its folded ends and of the panel's top edge.
    GameObject* title = Rect(ribbon, "Title", kTop, {0, -18}, {460, 100});
    Label(title, "HeaderText", header, values::kTextMedium)->shrinkToFit = true;
    return panel;
}

// Ink on a panel, shrunk to its rectangle when the words are longer.
eng::ui::Text* Ink(GameObject* parent, const char* name, Vec2 position, Vec2 size, const char* text,
                   float fontSize) {
    eng::ui::Text* label =
        Label(Rect(parent, name, kCentre, position, size), "Text", text, fontSize);
    label->color = values::kInkColor;
    label->shrinkToFit = true;
    return label;
}

// The run's four figures in two rows on a result panel, filled as the panel opens.
SCR_RunSummary* RunFigures(GameObject* panel, float top, SCR_UIDirector* director) {
    GameObject* block = Rect(panel, "RunFigures", kCentre, {0, top}, {600, 300});
    auto* summary = block->AddComponent<SCR_RunSummary>();
    const struct {
        const char* name;
        const char* caption;
        Vec2 at;
        eng::Ref<eng::ui::Text> SCR_RunSummary::*field;
    } cells[] = {{"Kills", "kills", {-140, 75}, &SCR_RunSummary::killsText},
                 {"Coins", "coins picked up", {140, 75}, &SCR_RunSummary::coinsText},
                 {"Time", "time", {-140, -75}, &SCR_RunSummary::timeText},
                 {"Squad", "largest squad", {140, -75}, &SCR_RunSummary::squadText}};
    for (const auto& cell : cells) {
        GameObject* box = Rect(block, cell.name, kCentre, cell.at, values::kFigureCellSize);
        summary->*cell.field = Ink(box, "Value", {0, 25}, {280, 95}, "0", 84);
        // The captions keep clear of the panel's frame: the longest shrinks rather than touch it.
        Ink(box, "Caption", {0, -48}, {250, 55}, cell.caption, 44);
    }
    if (SCR_UIPlay* play = director->play.Get())
        summary->squadWatch = play->GetComponent<SCR_SquadWatch>();
    return summary;
}

// The menu's leave: the screen stays a moment after a run starts, then switches itself off.
std::shared_ptr<const eng::AnimatorController> MenuLeave() {
    auto leave = std::make_shared<eng::Clip>("Leave", 0.2f);
    leave->Event(0.2f, eng::AnimEvent::Call<&SCR_GameMenu::_Hide>());
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->AddTrigger("Leave")
        .AddState("Shown", nullptr)
        .AddState("Leave", leave)
        .AddTransition("Shown", "Leave", {eng::Condition::Trigger("Leave")});
    return controller;
}

// The sound switch of the settings and pause panels: a round button with the speaker while
// the sound is on and the crossed speaker, its own off look, while it is off.
eng::ui::Toggle* SoundToggle(GameObject* panel, const char* name, Vec2 position) {
    GameObject* sound = Rect(panel, name, kCentre, position, {220, 220});
    AddImage(sound, "Sprites/UI/Buttons/Button_Round");
    auto* off =
        AddImage(Rect(sound, "Off", kCentre, {0, 0}, {140, 140}), "Sprites/UI/Icons/Sound_Off");
    off->raycastTarget = false;
    auto* on =
        AddImage(Rect(sound, "On", kCentre, {0, 0}, {140, 140}), "Sprites/UI/Icons/Sound_On");
    on->raycastTarget = false;
    auto* toggle = sound->AddComponent<eng::ui::Toggle>();
    toggle->checkmark = on;
    toggle->offGraphic = off;
    toggle->SetIsOn(true);
    return toggle;
}

SCR_GameSetting* BuildSettings(GameObject* menuObject) {
    auto* setting = AddScreen<SCR_GameSetting>(menuObject, "Setting");
    GameObject* panel = Panel(setting->GetGameObject(), "Settings");
    auto* toggle = SoundToggle(panel, "SoundToggle", {0, 80});
    toggle->onValueChanged.push_back([setting](bool) { setting->SetSound(); });
    setting->soundToggle = toggle;
    TextButton(panel, "BtnClose", kBottom, {0, 70}, "Sprites/UI/Buttons/Button_Blue", "Close",
               [setting] { setting->Hide(); });
    return setting;
}

// A skin's caption in the open shop: its name, and its price beside a coin.
void BuildCaption(GameObject& root) {
    auto* rect = root.AddComponent<eng::ui::RectTransform>();
    rect->Place({0, 0}, {0, 0}, {460, 170});
    rect->pivot = {0.5f, 1};
    root.AddComponent<eng::ui::CanvasGroup>();
    Rimmed(AddText(Rect(&root, "Name", kTop, {0, 0}, {440, 75}), "", values::kTextSmall))
        ->raycastTarget = false;
    eng::ui::Text* price =
        AddText(Rect(&root, "Price", kTop, {0, -80}, {440, 75}), "", values::kTextSmall);
    Rimmed(price)->raycastTarget = false;
    AddImage(Rect(&root, "Coin", kTop, {0, -85}, {64, 64}), "Sprites/UI/Icons/Icon_Coin")
        ->raycastTarget = false;
}

const eng::Prefab kCaptionTemplate{"ShopCaption", BuildCaption};

// Names, prices and the affordable look of the open shop, over the row and under the buttons.
void BuildShopLabels(GameObject* menuObject, SCR_CharacterShop* shop, GameObject* shopButton) {
    auto* labels = Fill(menuObject, "ShopLabels")->AddComponent<SCR_ShopLabels>();
    labels->shop = shop;
    labels->buyButton = shopButton->GetComponent<eng::ui::Button>();
    labels->captionTemplate = &kCaptionTemplate;
    labels->priceColor = values::kCoinColor;
    labels->tooDearColor = values::kTooDearColor;
    labels->ownedColor = values::kTextColor;
    labels->labelColor = values::kTextColor;
    labels->greyedColor = values::kGreyedColor;
}

SCR_GameMenu* BuildMenu(GameObject* canvas, SCR_CharacterShop* shop, SCR_CameraController* zoom) {
    auto* menu = AddScreen<SCR_GameMenu>(canvas, "Menu");
    GameObject* object = menu->GetGameObject();
    object->AddComponent<eng::ui::CanvasGroup>();
    object->AddComponent<eng::Animator>(MenuLeave());
    // Under every other control: a tap on the field that is too short to be a drag is told
    // how to start, the hint grows for a moment. It is the menu's `panel`: opening the shop
    // switches it off, as a hint popping up over the row would be in the way.
    auto* hints = object->AddComponent<SCR_MenuHints>();
    GameObject* playArea = Fill(object, "BtnField");
    AddButton(playArea, "", [hints] { hints->Nudge(); });
    playArea->GetComponent<eng::ui::Image>()->color = {0, 0, 0, 0};
    menu->panel = playArea;
    GameObject* safe = SafeArea(object);

    AddImage(Rect(safe, "Title", kTop, {0, -190}, values::kTitleSize), "Sprites/UI/Title")
        ->raycastTarget = false;
    GameObject* level = Rect(safe, "MenuLevel", kTop, {0, -610}, {640, 110});
    Rimmed(AddText(level, "Level 1", values::kTextLarge))->raycastTarget = false;
    hints->level = level;
    menu->coinText = CoinBar(safe);
    IconButton(safe, "BtnSetting", kTopLeft, {0, 0}, "Sprites/UI/Icons/Icon_Settings",
               [menu] { menu->GoSetting(); });
    // Opens and closes the row of skins. Open, a tap on the field would start a run under the
    // finger that drags the row, so the play area is switched off until the next menu.
    IconButton(safe, "BtnCharacterShop", kTopLeft, {190, 0}, "Sprites/UI/Icons/Icon_Shop",
               [menu, shop] {
                   menu->GoCharacterShop();
                   if (shop->IsOn) menu->HidePanel();
               });

    GameObject* shopButton =
        TextButton(safe, "BtnShop", kBottom, {0, 40}, "Sprites/UI/Buttons/Button_Orange", "Shop",
                   [shop] { shop->BuyOrPlay(); });
    GameObject* coinIcon = Rect(shopButton, "CoinIcon", {0, 0.5f}, {36, 0}, {96, 96});
    AddImage(coinIcon, "Sprites/UI/Icons/Icon_Coin")->raycastTarget = false;
    coinIcon->SetActive(false);
    shop->priceText = shopButton->Find("Label")->GetComponent<eng::ui::Text>();
    shop->coinIcon = coinIcon;
    GameObject* hint = Rect(safe, "DragHint", kBottom, {0, 250}, {700, 100});
    Rimmed(AddText(hint, "Drag to play", values::kTextMedium))->raycastTarget = false;
    hints->dragHint = hint;
    BuildShopLabels(object, shop, shopButton);

    menu->settingState = BuildSettings(object);
    menu->characterShop = shop;
    menu->cameraController = zoom;
    return menu;
}

SCR_UIPlay* BuildPlay(GameObject* canvas) {
    auto* play = AddScreen<SCR_UIPlay>(canvas, "Play");
    GameObject* object = play->GetGameObject();
    object->AddComponent<eng::ui::CanvasGroup>();
    GameObject* safe = SafeArea(object);
    // Top left, so a four-digit coin balance at the top right never runs into it.
    GameObject* level = Rect(safe, "LevelText", kTopLeft, {20, -25}, {560, 120});
    play->levelDisplay = Rimmed(
        AddText(level, "Level 1", values::kTextLarge, eng::HAlign::Left, eng::VAlign::Middle));
    play->coinText = CoinBar(safe);
    // The largest squad of the run, for the result screens.
    object->AddComponent<SCR_SquadWatch>();
    return play;
}

// A button offering a rewarded advertisement: the video icon before its text.
GameObject* RewardedButton(GameObject* parent, const char* name, Vec2 position, const char* text,
                           std::function<void()> onClick) {
    GameObject* button = Rect(parent, name, kCentre, position, values::kButtonSize);
    AddButton(button, "Sprites/UI/Buttons/Button_Green", std::move(onClick));
    AddImage(Rect(button, "Video", {0, 0.5f}, {30, 0}, values::kIconSize),
             "Sprites/UI/Icons/Icon_Video")
        ->raycastTarget = false;
    // The words fill the button right of the icon.
    GameObject* words = Rect(button, "Words", {1, 0.5f}, {-25, 0}, {300, 150});
    Label(words, "Label", text, values::kTextLarge)->shrinkToFit = true;
    return button;
}

// A quiet text button under a panel, shown only after its delay.
GameObject* NoThanksButton(GameObject* parent, std::function<void()> onClick) {
    GameObject* button = Rect(parent, "NoThanks", kBottom, {0, -230}, {480, 130});
    AddButton(button, "Sprites/UI/Buttons/Button_Grey", std::move(onClick));
    Label(button, "Label", "No thanks", values::kTextMedium)->shrinkToFit = true;
    return button;
}

SCR_GameOver* BuildGameOver(GameObject* canvas, SCR_UIDirector* director) {
    auto* screen = AddScreen<SCR_GameOver>(canvas, "GameOver");
    screen->noThanksDelay = values::kNoThanksDelay;
    GameObject* panel = Panel(screen->GetGameObject(), "Game Over", values::kResultPanelSize);
    RunFigures(panel, 215, director);
    Ink(panel, "Question", {0, -40}, {560, 120}, "Continue?", values::kTextLarge);
    GameObject* offer = RewardedButton(panel, "BtnContinue", {0, -230}, "Continue",
                                       [screen] { screen->Continue(); });
    director->btnContinue = offer->GetComponent<eng::ui::Button>();
    screen->noThanks = NoThanksButton(panel, [screen] { screen->NoThanks(); });
    return screen;
}

// The victory screen: its main content under the reward popup, which hides it while open.
SCR_GameVictory* BuildVictory(GameObject* canvas, SCR_UIDirector* director) {
    auto* screen = AddScreen<SCR_GameVictory>(canvas, "Victory");
    GameObject* object = screen->GetGameObject();
    GameObject* main = Fill(object, "Main");
    Label(Rect(main, "Cleared", kCentre, {0, 300}, {900, 160}), "Text", "Level cleared!",
          values::kTextLarge);

    GameObject* popupObject = Fill(object, "PopupClaim");
    auto* popup = popupObject->AddComponent<SCR_PopupClaim>();
    popup->delayNoThanks = values::kPopupNoThanksDelay;
    popup->mainVictoryUI = main;
    GameObject* panel = Panel(popupObject, "Victory", values::kVictoryPanelSize);
    // The round badge reads "100": the share of the level's kills made. The figures keep
    // inside the circle's face.
    GameObject* badge = Rect(panel, "Badge", kCentre, {0, 340}, {230, 230});
    AddImage(badge, "Sprites/UI/Buttons/Button_Round")->raycastTarget = false;
    GameObject* face = Rect(badge, "Face", kCentre, {0, 8}, {160, 110});
    popup->coinRewardTxt = Label(face, "RewardText", "", 84);
    popup->coinRewardTxt->shrinkToFit = true;
    Ink(panel, "BadgeCaption", {0, 180}, {560, 80}, "% cleared", values::kTextMedium);
    RunFigures(panel, -15, director);
    // The bonus reads "+ 21 coins": the sign and the word are labels of their own beside the
    // bare number, with the coin between; the row keeps inside the panel's frame, and a long
    // number or word shrinks rather than reach it.
    GameObject* bonus = Rect(panel, "Bonus", kCentre, {0, -235}, {560, 110});
    eng::ui::Text* plus =
        AddText(Rect(bonus, "Plus", kCentre, {-255, 0}, {50, 110}), "+", values::kTextLarge);
    plus->color = values::kCoinColor;
    Rimmed(plus)->raycastTarget = false;
    eng::ui::Text* claim = AddText(Rect(bonus, "CoinClaim", kCentre, {-130, 0}, {200, 110}), "",
                                   values::kTextLarge, eng::HAlign::Right, eng::VAlign::Middle);
    claim->color = values::kCoinColor;
    claim->shrinkToFit = true;
    Rimmed(claim)->raycastTarget = false;
    popup->coinClaim = claim;
    AddImage(Rect(bonus, "Coin", kCentre, {15, 0}, {90, 90}), "Sprites/UI/Icons/Icon_Coin")
        ->raycastTarget = false;
    eng::ui::Text* word = AddText(Rect(bonus, "CoinsWord", kCentre, {170, 0}, {200, 110}), "coins",
                                  values::kTextMedium, eng::HAlign::Left, eng::VAlign::Middle);
    word->color = values::kInkColor;
    word->shrinkToFit = true;
    word->raycastTarget = false;
    GameObject* offer =
        RewardedButton(panel, "BtnClaim", {0, -415}, "Claim", [popup] { popup->ShowAdsReward(); });
    director->btnClaim = offer->GetComponent<eng::ui::Button>();
    popup->noThanks = NoThanksButton(panel, [popup] { popup->NoThanks(); });
    popupObject->SetActive(false);
    screen->popupClaim = popupObject;
    return screen;
}

// ---- pause ------------------------------------------------------------------------------------

// The play screen's pause button, in the bottom right corner where a right thumb rests and no
// label of the head-up display sits, and the pause panel over the whole run. The panel comes
// last on the canvas, so it covers every screen below it.
constexpr Vec2 kPauseButtonSize{540, 170};

void BuildPause(GameObject* canvas, SCR_UIPlay* play) {
    GameObject* safe = play->GetGameObject()->Find("SafeArea");
    play->pauseButton = IconButton(safe, "BtnPause", {1, 0}, {0, 0}, "Sprites/UI/Icons/Icon_Pause",
                                   [play] { play->OpenPause(); });

    auto* pause = AddScreen<SCR_GamePause>(canvas, "Pause");
    pause->play = play;
    play->pausePanel = pause;
    GameObject* panel = Panel(pause->GetGameObject(), "Paused");
    // A little wider than the other screens' buttons, so that "Resume" clears the button's ends.
    GameObject* resume =
        TextButton(panel, "BtnResume", kCentre, {0, 200}, "Sprites/UI/Buttons/Button_Green",
                   "Resume", [pause] { pause->Resume(); });
    resume->GetComponent<eng::ui::RectTransform>()->sizeDelta = kPauseButtonSize;
    // The same switch as the settings panel's: the crossed speaker shows only while off.
    auto* toggle = SoundToggle(panel, "PauseSoundToggle", {0, -30});
    toggle->onValueChanged.push_back([pause](bool) { pause->SetSound(); });
    pause->soundToggle = toggle;
    GameObject* menu =
        TextButton(panel, "BtnMenu", kBottom, {0, 70}, "Sprites/UI/Buttons/Button_Blue", "Menu",
                   [pause] { pause->Menu(); });
    menu->GetComponent<eng::ui::RectTransform>()->sizeDelta = kPauseButtonSize;
}

}  // namespace

SCR_UIDirector* BuildScreens(eng::World& world, SCR_CharacterShop* shop,
                             SCR_CameraController* zoom) {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::ui::Canvas>();
    auto* director = canvas->AddComponent<SCR_UIDirector>();
    director->delayToResult = values::kResultDelay;
    director->menu = BuildMenu(canvas, shop, zoom);
    director->play = BuildPlay(canvas);
    director->victory = BuildVictory(canvas, director);
    director->gameOver = BuildGameOver(canvas, director);
    BuildPause(canvas, director->play.Get());
    return director;
}

}  // namespace game
