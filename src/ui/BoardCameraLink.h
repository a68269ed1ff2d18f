#pragma once
// What the interface asks of the board camera: its focus and zoom, a snap and an animated move.
// The board camera installs itself here; without one, popups anchored to the board show at once.

#include <functional>

#include <glm/glm.hpp>

namespace QRN::Common {

class IBoardCamera {
public:
    virtual ~IBoardCamera() = default;
    virtual glm::vec3 FocalPointPosition() const = 0;
    virtual float ZoomPercentage() const = 0;
    virtual void SnapCameraTo(const glm::vec3& worldPos, float zoomPercentage) = 0;
    // Calls finished once when the move ends or is replaced.
    virtual void MoveCameraTo(const glm::vec3& worldPos, float duration, float zoomPercentage, std::function<void()> finished) = 0;
};

class BoardCameraLink {
public:
    static IBoardCamera* Current() { return s_camera; }
    // Null removes it; only the installed camera can remove itself.
    static void Install(IBoardCamera* camera) { s_camera = camera; }
    static void Uninstall(IBoardCamera* camera) {
        if (s_camera == camera) s_camera = nullptr;
    }

private:
    inline static IBoardCamera* s_camera = nullptr;
};

} // namespace QRN::Common
