#include "game/world/camera_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/core/camera.h"

void SCR_CameraController::Awake() {
    cameraZPlay = GetTransform().Position().z;
    if (const SCR_Camera* camera = SCR_Camera::Main()) originCamSize = camera->orthographicSize;
}

void SCR_CameraController::ZoomIn() {
    Zoom(originCamSize, cameraSizeZome);
}

void SCR_CameraController::ZoomOut() {
    Zoom(cameraSizeZome, originCamSize);
}

void SCR_CameraController::Zoom(float from, float to) {
    eng::Tween::Value(GetGameObject(), from, to, this, &SCR_CameraController::UpdateCameraSize)
        .Duration(durationZoom)
        .Ease(eng::EaseType::OutSine)
        .OnComplete(this, &SCR_CameraController::CompleteZoomCamera);
}

void SCR_CameraController::UpdateCameraSize(float size) {
    if (SCR_Camera* camera = SCR_Camera::Main()) camera->orthographicSize = size;
}
