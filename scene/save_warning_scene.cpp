#include "scene/save_warning_scene.h"

#include "engine/core/world.h"
#include "engine/statics/statics.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "game/ui/save_warning.h"
#include "scene/scene_values.h"
#include "scene/ui_build.h"

namespace game {
namespace {

// Above the game's canvas and any panel on it; the advertisement overlay stays on top.
constexpr int kWarningCanvasOrder = 100;
constexpr eng::Color kBannerColor{0.08f, 0.05f, 0.06f, 0.82f};
// Warm and bright on the dark strip, apart from the screens' cream text.
constexpr eng::Color kWarningTextColor{1.0f, 0.78f, 0.42f, 1.0f};
// Its bottom sits above the menu's shop button (top at 280) and the result screens' "No thanks"
// (top at 474), so neither is covered.
constexpr float kBannerBottom = 480;
// The text: up to 96 units (17 pixels on a 360-pixel-high landscape screen), kept 48 units off
// the sides, and in two rows once one row would be below 64 units. The bold font's mean
// advance is about 0.6 of its size; 0.62 leaves a little slack.
constexpr float kMaxFontSize = 96;
constexpr float kMinOneLineSize = 64;
constexpr float kSideMargin = 48;
constexpr float kEmPerCharacter = 0.62f;
constexpr float kLineHeight = 1.2f;
constexpr float kPadding = 0.35f;

eng::Ref<SCR_SaveWarning> warning;

const eng::StaticsOwner kStatics{
    eng::StaticWith(
        eng::StaticKind::Play, "game::warning", "none",
        "the save warning's banner, kept across reloads; reads none once it is gone",
        [] { warning = nullptr; }, [] { return !warning.Get(); }),
};

}  // namespace

void BuildSaveWarning(eng::World& world) {
    using namespace ui_build;
    eng::GameObject* root = world.CreateObject("SaveWarning");
    root->AddComponent<eng::ui::Canvas>()->sortingOrder = kWarningCanvasOrder;
    auto* component = root->AddComponent<SCR_SaveWarning>();
    component->bottom = kBannerBottom;
    component->maxFontSize = kMaxFontSize;
    component->minOneLineSize = kMinOneLineSize;
    component->sideMargin = kSideMargin;
    component->emPerCharacter = kEmPerCharacter;
    component->lineHeight = kLineHeight;
    component->padding = kPadding;

    // Presses go through it to whatever is below.
    eng::GameObject* banner = Fill(root, "SaveWarningBanner");
    AddImage(banner, "", kBannerColor)->raycastTarget = false;
    eng::ui::Text* label = Label(banner, "SaveWarningText", "", values::kTextMedium);
    label->color = kWarningTextColor;
    banner->SetActive(false);

    component->banner = banner->GetComponent<eng::ui::RectTransform>();
    component->label = label;
    warning = component;
}

void FillStoreReport(nlohmann::json& report) {
    const eng::StoreStatus status = eng::Prefs().Status();
    const SCR_SaveWarning* shown = warning.Get();
    report["store"] = {{"state", eng::StoreStateName(status.state)},
                       {"unsaved", status.unsaved},
                       {"warning", shown ? shown->Shown() : ""}};
}

}  // namespace game
