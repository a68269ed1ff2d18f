/*
 * Plays the new-round banner as a coroutine and decides when the banner and its input blocker go
 * away. Without a hold, the coroutine ends in Close. With one, it switches off only the visible
 * parts and sets _waitingForRelease, and the later release does the closing. NewRoundBannerHold
 * ties such a hold to its own lifetime, so its destruction releases the banner too.
 */
#include "engine/KX_NewRoundVisual.h"

#include <algorithm>

#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ui/KX_LocalizationPacket.h"

namespace QRN::KX {

void KX_NewRoundVisual::DisplayNewRound(int roundCount) {
    // The last showing ended under a hold with its parts switched off one by one; they would stay
    // off when only the banner's own object comes on.
    if (_waitingForRelease) {
        for (Platform::SceneObject* part : PartObjects()) part->SetActive(true);
        _waitingForRelease = false;
    }
    Object().SetActive(true);
    StartCoroutine(CoroutineDisplayNewRound(roundCount));
}

Platform::Routine KX_NewRoundVisual::CoroutineDisplayNewRound(int roundCount) {
    if (InputBlocker) InputBlocker->SetActive(true);
    if (RoundCount) RoundCount->SetText(GetRoundCounterText(roundCount));
    // Rewinding before the delay keeps the banner at the start of its tweens during the silent
    // half second.
    if (TweenDarkeningAlpha) TweenDarkeningAlpha->ResetToBeginning();
    if (TweenMenuScale) TweenMenuScale->ResetToBeginning();
    if (TweenMenuAlpha) TweenMenuAlpha->ResetToBeginning();

    co_await Platform::WaitSeconds{kSoundDelay};

    KX_AudioExtension::PlayNewRoundSound();
    if (TweenDarkeningAlpha) TweenDarkeningAlpha->PlayForward();
    if (TweenMenuScale) TweenMenuScale->PlayForward();
    // Only the title's fade is awaited; the darkening and the scaling run beside it and do not
    // delay the end.
    co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(TweenMenuAlpha.Get()));

    if (_inputHeld) {
        // The banner goes as it always did; only its blocker stays.
        for (Platform::SceneObject* part : PartObjects()) part->SetActive(false);
        _waitingForRelease = true;
        co_return;
    }
    Close();
}

std::vector<Platform::SceneObject*> KX_NewRoundVisual::PartObjects() {
    std::vector<Platform::SceneObject*> parts;
    Platform::SceneObject* blocker = InputBlocker.Get();
    const auto add = [&](Platform::Component* part) {
        if (!part) return;
        Platform::SceneObject* o = &part->Object();
        // A part on the banner's own object, or above the blocker, would take the blocker down too.
        if (o == &Object() || (blocker && blocker->IsChildOf(o))) return;
        if (std::find(parts.begin(), parts.end(), o) == parts.end()) parts.push_back(o);
    };
    add(RoundCount.Get());
    add(TweenDarkeningAlpha.Get());
    add(TweenMenuScale.Get());
    add(TweenMenuAlpha.Get());
    return parts;
}

void KX_NewRoundVisual::Close() {
    // The parts go back on just before the whole banner goes off, so that the next display finds
    // them active.
    if (_waitingForRelease)
        for (Platform::SceneObject* part : PartObjects()) part->SetActive(true);
    _waitingForRelease = false;
    if (InputBlocker) InputBlocker->SetActive(false);
    Object().SetActive(false);
}

void KX_NewRoundVisual::HoldInputBlocker() { _inputHeld = true; }

void KX_NewRoundVisual::ReleaseInputBlocker() {
    // A release during the animation only clears the flag; the coroutine then reaches Close by
    // itself.
    _inputHeld = false;
    if (_waitingForRelease) Close();
}

NewRoundBannerHold::NewRoundBannerHold(KX_NewRoundVisual* banner) : _banner(banner) {
    if (banner) banner->HoldInputBlocker();
}

NewRoundBannerHold::~NewRoundBannerHold() { Release(); }

void NewRoundBannerHold::Release() {
    if (_banner) _banner->ReleaseInputBlocker();
    // Dropping the reference makes a second Release, or the destructor after one, do nothing.
    _banner.Reset(nullptr);
}

std::string KX_NewRoundVisual::GetRoundCounterText(int roundCount) {
    KX_LocalizationPacket packet(kRoundTitleKey, LocalizationFilterType::Variable_Int);
    KX_LocalizationPacket::PacketInsert* insert = packet.GetInsert(0);
    insert->IsUsed = true;
    insert->Filter = LocalizationFilterType::Variable_Int;
    insert->VariableInt.SetConstant(roundCount);
    packet.ResolveArguments();
    return packet.LocalizedValue;
}

} // namespace QRN::KX
