#pragma once
// The scene's designer values in one place: camera, zoom, shop, figures and screen layout.
// Chosen for a portrait phone (9:16); the canvas is 2048 units high and 1152 wide on such a
// screen, and every screen keeps inside the safe-area insets below.
#include "engine/core/math.h"

namespace game::values {

// ---- camera ------------------------------------------------------------------------------------

// Half the visible height at the play zoom: 19 units high and about 10.7 wide on a 9:16
// phone, so a survivor 1.2 units tall stands about 120 pixels high on a 1080 x 1920 screen
// and the squad sees a second of walking ahead.
inline constexpr float kCameraPlaySize = 9.5f;
// The menu's close-up: 15 units high, enough for the title, the shop's row with both
// neighbours of the centred skin, the tutorial hand's figure eight and the shop button.
inline constexpr float kCameraMenuSize = 7.5f;
inline constexpr float kZoomDuration = 0.25f;
// The camera hangs a little above the leader's menu spot, looking straight down: on the menu
// the figure stands below the title with the hand's figure eight under it, and during a run
// the leader walks a little below the centre of the screen.
inline constexpr eng::Vec3 kCameraPosition{0, 20, -1.1f};
inline constexpr eng::Vec3 kCameraRotation{90, 0, 0};
inline constexpr eng::Color kBackground{0.16f, 0.13f, 0.15f, 1.0f};

// Sprites lie flat on the ground, their top up the screen.
inline constexpr eng::Vec3 kFlat{90, 0, 0};

// ---- shop and figures --------------------------------------------------------------------------

inline constexpr float kTimeSnap = 0.25f;
inline constexpr float kHighlightSize = 1.3f;
// Locked skins read as dark silhouettes that still show their shape.
inline constexpr eng::Color kNotUnlockedColor{0.18f, 0.18f, 0.24f, 1.0f};
inline constexpr int kFigureFps = 12;
// The backdrop behind the row, centred on the figures' bodies.
inline constexpr eng::Vec3 kShopBackgroundPosition{0, 0.2f, -0.75f};
// The hand starts 4.5 units above its path and drops onto it before its first frame.
inline constexpr eng::Vec3 kHandStart{0, 3.0f, 0};
inline constexpr float kHandScale = 0.8f;

// ---- screen layout (canvas units) ---------------------------------------------------------------

// Kept clear of notches, rounded corners and the home indicator.
inline constexpr float kSafeTop = 110;
inline constexpr float kSafeBottom = 70;
inline constexpr float kSafeSide = 36;

inline constexpr float kTextLarge = 96;
inline constexpr float kTextMedium = 72;
inline constexpr eng::Color kTextColor{1.0f, 0.97f, 0.88f, 1.0f};
// Text on the light panels.
inline constexpr eng::Color kInkColor{0.35f, 0.22f, 0.16f, 1.0f};
inline constexpr eng::Color kCoinColor{1.0f, 0.84f, 0.3f, 1.0f};

inline constexpr eng::Vec2 kTitleSize{700, 416};
inline constexpr eng::Vec2 kButtonSize{480, 170};
inline constexpr eng::Vec2 kRoundButtonSize{170, 170};
inline constexpr eng::Vec2 kIconSize{110, 110};
inline constexpr eng::Vec2 kCoinBarSize{420, 120};
// 640 wide: a panel stays whole on the narrowest portrait screens (300 x 900 is a canvas 683
// units wide).
inline constexpr eng::Vec2 kPanelSize{640, 900};

inline constexpr float kResultDelay = 1.0f;
// The result screens' no-thanks buttons wait so the offer is read first.
inline constexpr float kNoThanksDelay = 2.0f;
inline constexpr float kPopupNoThanksDelay = 1.25f;

// ---- readable at every shape
// ---------------------------------------------------------------------

// A dark rim round light text, so it reads over the field, over the bar's yellow fill and
// over its dark empty part alike.
inline constexpr eng::Color kRimColor{0.12f, 0.07f, 0.05f, 0.9f};
inline constexpr float kRimWidth = 6;
// A price the coins do not reach, and the greyed look of a button that offers it.
inline constexpr eng::Color kTooDearColor{1.0f, 0.32f, 0.27f, 1.0f};
inline constexpr eng::Color kGreyedColor{0.6f, 0.6f, 0.6f, 1.0f};
inline constexpr float kTextSmall = 56;
// Result panels: room for the run's figures between the header and the offer.
inline constexpr eng::Vec2 kResultPanelSize{640, 1040};
// The victory panel is taller: its badge, figures, bonus and offer all sit inside the frame.
inline constexpr eng::Vec2 kVictoryPanelSize{640, 1140};
inline constexpr eng::Vec2 kFigureCellSize{290, 150};

}  // namespace game::values
