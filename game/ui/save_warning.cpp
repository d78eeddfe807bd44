/*
 * Turns the preference store's state into a banner. Update compares the state and canvas size with
 * those last laid out and calls Layout on a difference; Layout picks the words, finds the font
 * size and places the rectangle. LineFor is the one source of the wording, for both the banner and
 * Shown.
 */
#include "game/ui/save_warning.h"

#include <algorithm>

#include "engine/core/game_object.h"

SCR_SaveWarning::Line SCR_SaveWarning::LineFor(eng::StoreState state) {
    switch (state) {
        case eng::StoreState::Saving:
            return {};
        case eng::StoreState::DiskFull:
            return {"Progress can't be saved:", "the disk is full"};
        case eng::StoreState::WriteFailing:
            return {"Progress can't be saved right now:", "trying again"};
        case eng::StoreState::ReadOnly:
            return {"Progress can't be saved:", "the save file is read-only"};
        case eng::StoreState::OtherGame:
            return {"Progress can't be saved:", "the game is open in another window"};
        case eng::StoreState::Unreadable:
            return {"Saved progress can't be read:", "playing without saving"};
    }
    // A value outside the cases gives empty halves, which hides the banner just as Saving does.
    return {};
}

void SCR_SaveWarning::Update() {
    const eng::StoreState state = eng::Prefs().State();
    const eng::Vec2 canvas = eng::ui::CanvasSize();
    // laidOut_ forces the first layout even when the state is still Saving, so the banner gets
    // switched off at the start.
    if (laidOut_ && state == state_ && canvas == canvas_) return;
    laidOut_ = true;
    state_ = state;
    canvas_ = canvas;
    Layout();
}

void SCR_SaveWarning::Layout() {
    eng::ui::RectTransform* rect = banner.Get();
    eng::ui::Text* text = label.Get();
    if (rect == nullptr || text == nullptr) return;
    const Line line = LineFor(state_);
    rect->GetGameObject()->SetActive(!line.head.empty());
    if (line.head.empty()) return;

    // Every character of these lines is one byte, so the count is the length.
    const float width = std::max(canvas_.x - 2 * sideMargin, 1.0f);
    const auto fit = [&](size_t characters) {
        return width / (static_cast<float>(characters) * emPerCharacter);
    };
    // The 1 is the joining space. For a full disk that is 24 + 1 + 16 = 41 characters: a width of
    // 984 at 0.6 gives size 40. If minOneLineSize is 48 the line splits, the longer half of 24
    // would fit at about 68, and maxFontSize holds it to 64.
    const float oneLine = fit(line.head.size() + 1 + line.tail.size());
    const bool split = oneLine < minOneLineSize;
    const float size =
        std::min(maxFontSize, split ? fit(std::max(line.head.size(), line.tail.size())) : oneLine);
    text->text = std::string(line.head) + (split ? "\n" : " ") + std::string(line.tail);
    text->fontSize = size;
    const float rows = split ? 2.0f : 1.0f;
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, bottom};
    // Anchors at both sides with a zero width delta span the canvas. Two rows at size 64 with the
    // default spacing are 64 * (2.4 + 0.6) = 192 high.
    rect->sizeDelta = {0, size * (rows * lineHeight + 2 * padding)};
}

std::string SCR_SaveWarning::Shown() const {
    const Line line = LineFor(state_);
    if (!laidOut_ || line.head.empty()) return "";
    return std::string(line.head) + " " + std::string(line.tail);
}
