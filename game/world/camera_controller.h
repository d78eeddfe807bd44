#pragma once
// The camera zoom: the main camera's size moves between the play size it has when the scene
// starts and a closer menu size. In on the menu and at victory, out when a run starts. Each
// zoom replays from its fixed start size, so zooming in twice replays the whole zoom.
#include "engine/core/component.h"

class SCR_CameraController : public eng::Component {
  public:
    float cameraSizeZome = 0;    // orthographic size of the close-up (designer setting)
    float cameraZZoom = 0;       // designer setting; no zoom reads it
    float durationZoom = 0.25f;  // seconds
    float cameraZPlay = 0;       // own z at creation; no zoom reads it
    float originCamSize = 0;     // the camera's size at creation: the play size

    void Awake();

    void ZoomIn();
    void ZoomOut();
    // The zoom tween's per-step callback: sets the main camera's size.
    void UpdateCameraSize(float size);
    void CompleteZoomCamera() {}

  private:
    void Zoom(float from, float to);
};
