/*
 * Tracks the enabled cameras and converts between screen pixels and the world's (x, z) plane.
 * OnEnable appends a camera to a shared static list, OnDisable and the destructor take it out, and
 * Main returns the front entry. The two conversions undo each other and must use the same half
 * extents.
 */
#include "engine/scene_render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_render/render_system.h"
#include "engine/statics/statics.h"

namespace eng {

namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

const StaticsOwner kStatics{
    StaticLasting("eng::LiveCameras()::cameras", "none",
                  "the enabled cameras; each leaves it as it is switched off or destroyed"),
};

void Forget(Camera* camera) {
    auto& list = LiveCameras();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

Vec2 ScreenSize() {
    // At least one pixel each way, since the conversions divide by both sizes.
    return {static_cast<float>(std::max(1, Input::ScreenWidth())),
            static_cast<float>(std::max(1, Input::ScreenHeight()))};
}

}  // namespace

Camera::~Camera() {
    Forget(this);
}

void Camera::OnEnable() {
    GetGameObject()->GetWorld().System<RenderSystem>();  // a camera alone still clears the screen
    // Removing first keeps one entry per camera; enabling again moves it to the back, so another
    // camera may become the main one.
    Forget(this);
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

Camera* Camera::Main() {
    const auto& list = LiveCameras();
    return list.empty() ? nullptr : list.front();
}

CameraView Camera::View() const {
    Vec3 p = GetTransform().Position();
    CameraView view;
    view.position = {p.x, p.z};
    view.size = orthographicSize;
    return view;
}

Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
    Vec2 screen = ScreenSize();
    float half = std::max(orthographicSize, 1e-6f);
    Vec2 halfExtent(half * screen.x / screen.y, half);
    // On an 800 by 400 screen with size 5 the half extents are (10, 5), so pixel (600, 200) lies
    // (5, 0) from the camera.
    return View().position + (pixel / screen * 2.0f - 1.0f) * halfExtent;
}

Vec2 Camera::WorldToScreen(Vec2 worldXZ) const {
    Vec2 screen = ScreenSize();
    float half = std::max(orthographicSize, 1e-6f);
    Vec2 halfExtent(half * screen.x / screen.y, half);
    return ((worldXZ - View().position) / halfExtent + 1.0f) * 0.5f * screen;
}

}  // namespace eng
