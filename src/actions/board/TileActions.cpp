/*
 * Does the tile actions' work on the _tile the base has already found; the base plays the sound
 * and finishes after each PerformAction.
 */
#include "actions/board/TileActions.h"

#include "framework/CameraController.h"
#include "framework/QRNDebug.h"

namespace QRN::KX::Actions {

void HideTile::PerformAction() { _tile->Hide(true); }

void RevealTile::PerformAction() {
    _tile->Reveal(true);
    if (!FocusCamera.IsNone() && FocusCamera.Value()) Common::CameraController::MoveCameraTo(_tile->TileBounds().center);
}

void IsTileExplored::PerformAction() { SendEvent(_tile->IsVisible() ? TrueEvent : FalseEvent); }

void IsTileExplored::ErrorOut() {
    // Neither path here calls Finish, and the base returns right after ErrorOut.
    if (FalseEvent) return SendEvent(FalseEvent);
    Common::QRNDebug::LogError(kHanging, MachinePtr());
}

} // namespace QRN::KX::Actions
