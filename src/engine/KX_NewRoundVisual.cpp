#include "engine/KX_NewRoundVisual.h"

#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ui/KX_LocalizationPacket.h"

namespace QRN::KX {

void KX_NewRoundVisual::DisplayNewRound(int roundCount) {
    Object().SetActive(true);
    StartCoroutine(CoroutineDisplayNewRound(roundCount));
}

Platform::Routine KX_NewRoundVisual::CoroutineDisplayNewRound(int roundCount) {
    if (InputBlocker) InputBlocker->SetActive(true);
    if (RoundCount) RoundCount->SetText(GetRoundCounterText(roundCount));
    if (TweenDarkeningAlpha) TweenDarkeningAlpha->ResetToBeginning();
    if (TweenMenuScale) TweenMenuScale->ResetToBeginning();
    if (TweenMenuAlpha) TweenMenuAlpha->ResetToBeginning();

    co_await Platform::WaitSeconds{kSoundDelay};

    KX_AudioExtension::PlayNewRoundSound();
    if (TweenDarkeningAlpha) TweenDarkeningAlpha->PlayForward();
    if (TweenMenuScale) TweenMenuScale->PlayForward();
    co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(TweenMenuAlpha.Get()));

    if (InputBlocker) InputBlocker->SetActive(false);
    Object().SetActive(false);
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
