/*
 * Tracks the enabled cameras in the order they were enabled and keeps `main` on the last of them.
 * OnEnable, OnDisable and the destructor maintain that list, and View turns one camera's settings
 * into a projection that can be used for any output size.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace fw::engine {

Camera* Camera::main = nullptr;

Camera::Camera() { sortingLayer = SortingLayers::kCameraClear; }

// Only the settings are copied. The copy is not in the enabled list until its own OnEnable runs.
Camera::Camera(const Camera& o)
    : RenderComponent(o),
      orthographicSize(o.orthographicSize),
      backgroundColor(o.backgroundColor),
      clearBackground(o.clearBackground) {}

Camera::~Camera() {
    // A camera freed without OnDisable (a template, or the world cleared) must not stay main.
    std::erase(Enabled(), this);
    if (main == this) main = Enabled().empty() ? nullptr : Enabled().back();
}

std::vector<Camera*>& Camera::Enabled() {
    static std::vector<Camera*> enabled;
    return enabled;
}

void Camera::OnEnable() {
    // Erasing first keeps each camera in the list once, so enabling it again moves it to the end.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
    main = this;
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
    if (main == this) main = Enabled().empty() ? nullptr : Enabled().back();
}

void Camera::Render(Renderer& renderer) {
    if (clearBackground) renderer.Clear(backgroundColor);
}

CameraView Camera::View(Vec2 outputSize) const {
    CameraView v;
    v.center = transform ? transform->Position() : Vec2{};
    v.orthographicSize = orthographicSize > 0.0f ? orthographicSize : kDefaultOrthographicSize;
    // Zero in either dimension keeps the default size, so the view's divisions by the height stay
    // valid.
    if (outputSize.x > 0.0f && outputSize.y > 0.0f) v.outputSize = outputSize;
    return v;
}

CameraView Camera::CurrentView(Vec2 outputSize) {
    if (main) return main->View(outputSize);
    CameraView v;
    if (outputSize.x > 0.0f && outputSize.y > 0.0f) v.outputSize = outputSize;
    return v;
}

}  // namespace fw::engine
