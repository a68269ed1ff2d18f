/*
 * Builds an activation popup by hand so that a test can drive it without loading a prefab.
 * MakeCard creates the card under the given parent, wires its tween, labels and windows straight
 * into the popup's fields, and hands it back inactive. MakeLabel supplies the text objects, and
 * TextOf reads back what the popup wrote into one of them. The paused marker and the end points of
 * its slide are siblings of the card, so hiding the card does not hide them.
 */
#pragma once
// A small activation card built in code: a fading tween, its text labels, the surge fold-out, an
// input blocker and the paused marker with its slide.

#include <string>

#include "engine/KX_EnemyActivationPopup.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Tweens.h"
#include "ui/UILocalizationPacket.h"

namespace EnemyActivationTests {

// The label and its packet share one object, which is what lets TextOf get from the packet to the
// text.
inline QRN::Common::UILocalizationPacket* MakeLabel(Platform::SceneObject* parent, const char* name) {
    Platform::SceneObject* o = Platform::SceneObject::Create(name, parent);
    o->AddComponent<Platform::Label>();
    return o->AddComponent<QRN::Common::UILocalizationPacket>();
}

// The reference must be set and its object must carry a Label; neither is checked here.
inline std::string TextOf(const Platform::Ref<QRN::Common::UILocalizationPacket>& label) {
    return label->GetComponent<Platform::Label>()->Text();
}

inline QRN::KX::KX_EnemyActivationPopup* MakeCard(Platform::SceneObject* parent) {
    using namespace Platform;
    SceneObject* o = SceneObject::Create("EnemyActivationPopup", parent);
    o->AddComponent<Widget>();
    auto* card = o->AddComponent<QRN::KX::KX_EnemyActivationPopup>();
    auto* fade = o->AddComponent<TweenAlpha>();
    fade->SetEnabled(false);
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->SetDuration(0.5f);
    card->Tweener.Reset(fade);
    // Both fields hold the same tween, so starting or changing it through one shows through the
    // other.
    card->MenuTween.Reset(fade);
    card->LabelActivationText.Reset(MakeLabel(o, "Activation"));
    card->LabelBonusText.Reset(MakeLabel(o, "Bonus"));
    card->LabelSurgesPriorityText.Reset(MakeLabel(o, "SurgeText"));
    card->_labelEnemyGroupName.Reset(MakeLabel(o, "Name"));
    card->_labelFinishText.Reset(MakeLabel(o, "Finish"));
    SceneObject* surge = SceneObject::Create("Surge", o);
    card->SurgePriorityWindow.Reset(surge->AddComponent<SpriteWidget>());
    card->_groupColor.Reset(SceneObject::Create("GroupColor", o)->AddComponent<SpriteWidget>());
    card->InputBlocker.Reset(SceneObject::Create("Blocker", o));
    card->InputBlocker->SetActive(false);
    SceneObject* marker = SceneObject::Create("Paused", parent);
    marker->SetActive(false);
    auto* slide = marker->AddComponent<TweenTransform>();
    slide->SetEnabled(false);
    slide->from.Reset(SceneObject::Create("Out", parent));
    slide->to.Reset(SceneObject::Create("In", parent));
    // The slide runs from where "Out" was created to 100 units up on the y axis.
    slide->to->GetTransform().SetLocalPosition({0.0f, 100.0f, 0.0f});
    slide->SetDuration(0.5f);
    card->_tweenPausedActivation.Reset(slide);
    // Switched off last, once the fields are wired; a test that needs the card shown has to
    // activate it.
    o->SetActive(false);
    return card;
}

} // namespace EnemyActivationTests
