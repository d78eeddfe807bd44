#pragma once
// Touch steering and camera follow, on the camera's object.
//
// Steering is a floating stick under the finger: the direction is measured from an anchor, and
// once the finger is half a world unit from it the anchor jumps to where the finger was a frame
// earlier, so the squad turns with the finger's latest movement. Lifting the finger changes
// nothing: the squad keeps walking. On the main menu, the drag that passes half a world unit
// starts a run (shop closed, centred skin playable) and already steers in that frame.
//
// After every frame step the camera (this object) follows the leader at the offset it had
// before the first frame: at once outside a run, gliding on the ground at walking speed during
// one (height, which only orders drawing, follows at once).
#include "engine/core/component.h"
#include "engine/core/math.h"

class SCR_Controller : public eng::Component {
  public:
    // Squared drag, in world units, at which the anchor moves (a drag of 0.5).
    static constexpr float SQR_DISTANCE = 0.25f;
    // The camera's top speed while gliding to the leader: the walking speed.
    static constexpr float CAMERA_SPEED = 10.0f;

    // Screen pixels, origin bottom left.
    float mouseAnchorX = 0;
    float mouseAnchorY = 0;
    float mouseLastX = 0;
    float mouseLastY = 0;
    eng::Vec3 cameraOffset{0};  // camera minus leader, world units

    inline static bool IsKeepCamera = true;

    void Start();
    void Update();
    void LateUpdate();

  private:
    static void StartGameFromMenu();
};
