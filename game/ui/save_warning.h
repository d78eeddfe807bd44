#pragma once
// The line over every screen that tells the player their progress is not being kept, for as
// long as the preference store says so: a full disk, a second copy of the game on the same
// progress, a save file that cannot be written or read. It reads the store's state every frame
// and lays its banner out again only when the state or the screen's shape changes.
//
// The line is one row on a wide screen and breaks after its colon on a narrow one, at the
// largest size up to maxFontSize that fits the width.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class SCR_SaveWarning : public eng::Component {
  public:
    // Designer-linked: the banner's rectangle (stretched across the canvas, its bottom at
    // `bottom`) and its label.
    eng::Ref<eng::ui::RectTransform> banner;
    eng::Ref<eng::ui::Text> label;
    float bottom = 0;             // canvas units from the screen's bottom edge
    float sideMargin = 0;         // kept clear on either side of the text
    float maxFontSize = 64;       // canvas units
    float minOneLineSize = 0;     // below this size the line breaks in two
    float emPerCharacter = 0.6f;  // the font's mean advance, of its size
    float lineHeight = 1.2f;      // of the font size
    float padding = 0.3f;         // above and below the text, of the font size

    // The two halves of the line for a state; both empty while progress is being saved.
    struct Line {
        std::string_view head;  // ends with its colon
        std::string_view tail;
    };
    static Line LineFor(eng::StoreState state);

    void Update();
    // What the banner says now, on one row ("" while hidden); for the run report.
    std::string Shown() const;

  private:
    void Layout();

    bool laidOut_ = false;
    eng::StoreState state_ = eng::StoreState::Saving;
    eng::Vec2 canvas_{0, 0};
};
