/*
 * Places reticles from one location pool and gives them back. Kept reticles can return in two
 * ways, through OnExit of the action that placed them or through ReturnAll of the clearing action.
 * A static list of the actions that hold references connects the two: after ReturnAll each listed
 * action drops its references, so its later OnExit has nothing left to return.
 */
#include "actions/camera/LocationHighlightActions.h"

#include <algorithm>

#include "ingame/KX_AudioExtension.h"
#include "ui/GameViewHighlight.h"

namespace QRN::Common::Actions {

namespace {

TemplatePool* LocationPool() {
    return GameViewHighlightManager::IsInitialized() ? GameViewHighlightManager::Instance()->PoolLocationHighlights.Get() : nullptr;
}

// The actions that hold reticles now.
std::vector<HighlightLocations*>& Holders() {
    static std::vector<HighlightLocations*> holders;
    return holders;
}

} // namespace

// The holder list stores plain pointers, so an action must leave it before its memory goes.
HighlightLocations::~HighlightLocations() { Forget(); }

void HighlightLocations::Forget() {
    _highlights.clear();
    std::erase(Holders(), this);
}

void HighlightLocations::ForgetAllKept() {
    // A copy, because Forget erases the holder from the very list this loop would walk.
    const std::vector<HighlightLocations*> holders = Holders();
    for (HighlightLocations* holder : holders) holder->Forget();
}

void HighlightLocations::OnEnter() {
    const bool keep = KeepsReticles();
    if (keep) Forget();
    TemplatePool* pool = LocationPool();
    for (const Platform::FsmObject& position : Positions) {
        Platform::SceneObject* target = position.HoldsObject() ? position.Get() : nullptr;
        if (!target || !pool) continue;
        auto* reticle = pool->Spawn<GameViewHighlight>(target->GetTransform().Position(), target->GetTransform().Rotation());
        if (!reticle) continue;
        if (auto* o = reticle->MainHighlight.Get()) o->SetActive(false);
        if (auto* o = reticle->Circle.Get()) o->SetActive(false);
        if (auto* o = reticle->Reticle.Get()) o->SetActive(true);
        reticle->SetColor(Platform::Color(1, 1, 1, 1));
        if (keep) {
            _highlights.emplace_back(reticle);
            KX::KX_AudioExtension::PlayReticleSound();
        }
    }
    // An action is listed once at most, and one without kept reticles is not added.
    if (!_highlights.empty() && std::find(Holders().begin(), Holders().end(), this) == Holders().end()) Holders().push_back(this);
    Finish();
}

void HighlightLocations::OnExit() {
    if (!KeepsReticles()) return;
    TemplatePool* pool = LocationPool();
    // One stop for each reference still set answers the one start per kept reticle in OnEnter:
    // three reticles, three starts, three stops.
    for (auto& reticle : _highlights) {
        if (!reticle) continue;
        KX::KX_AudioExtension::StopReticleSound();
        if (pool) pool->Return(reticle->ObjectPtr());
        reticle.Reset();
    }
    Forget();
}

void ClearLocationHighlights::OnEnter() {
    if (TemplatePool* pool = LocationPool()) {
        pool->ReturnAll();
        // Only after ReturnAll, and only if there was a pool: without one nothing went back and
        // the references stay.
        HighlightLocations::ForgetAllKept();
    }
    Finish();
}

} // namespace QRN::Common::Actions
