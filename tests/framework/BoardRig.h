#pragma once
// The board camera rig the board tests use: focus at the origin looking along its local z, the
// camera parent between a pose 10 units out (zoom 0) and one 2 units out (zoom 1), the main
// camera on the parent; with the touch control when asked.

#include "framework/CameraController.h"
#include "framework/UIDraggableCameraNew.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"

namespace BoardTests {

struct BoardRig {
    QRN::Common::CameraController* controller = nullptr;
    QRN::Common::UIDraggableCameraNew* touch = nullptr;
    QRN::Common::UIDragCameraNew* drag = nullptr;
};

inline BoardRig MakeBoardRig(bool withTouch) {
    using Platform::SceneObject;
    BoardRig made;
    SceneObject* rig = SceneObject::Create("Camera Rig");
    rig->SetActive(false);
    SceneObject* focus = SceneObject::Create("Focus", rig);
    SceneObject* parent = SceneObject::Create("CameraParent", focus);
    SceneObject* in = SceneObject::Create("ZoomIn", focus);
    in->GetTransform().SetLocalPosition({0, 0, -2});
    SceneObject* out = SceneObject::Create("ZoomOut", focus);
    out->GetTransform().SetLocalPosition({0, 0, -10});
    parent->GetTransform().SetLocalPosition({0, 0, -10});
    Platform::Camera::SetMain(SceneObject::Create("Main Camera", parent)->AddComponent<Platform::Camera>());
    made.controller = rig->AddComponent<QRN::Common::CameraController>();
    made.controller->_focusPoint.Reset(focus);
    made.controller->_cameraParent.Reset(parent);
    made.controller->_zoomInMax.Reset(in);
    made.controller->_zoomOutMax.Reset(out);
    if (withTouch) {
        made.touch = rig->AddComponent<QRN::Common::UIDraggableCameraNew>();
        made.touch->InputEnabled = true;
        made.drag = rig->AddComponent<QRN::Common::UIDragCameraNew>();
    }
    rig->SetActive(true);
    return made;
}

} // namespace BoardTests
