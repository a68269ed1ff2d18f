#include "engine/KX_NodeEnemy.h"

#include "ui/GameViewHighlight.h"

namespace QRN::KX {

Platform::Color KX_NodeEnemy::GetHighlightColor() {
    return Model ? Model->GetDefaultColor() : Platform::Color(1, 1, 1, 1);
}

void KX_NodeEnemy::InitializeHighlight() {
    Common::GameViewHighlight* marker = Highlight.Get();
    if (!marker) return;
    if (auto* o = marker->MainHighlight.Get()) o->SetActive(false);
    if (auto* o = marker->Circle.Get()) o->SetActive(true);
    if (auto* o = marker->Reticle.Get()) o->SetActive(false);
}

} // namespace QRN::KX
