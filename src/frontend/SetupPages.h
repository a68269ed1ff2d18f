#pragma once
// What the set-up pages share: the coordinator reached through the hub, its transition flag, and
// the page fade that waits for the page's screen-edge bars.

#include <string>

#include "ingame/KX_UI_EdgesController.h"
#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

namespace QRN::KX {

class KX_GameSetupController;

namespace SetupPages {

using EdgesSequence = Platform::Routine (KX_UI_EdgesController::*)(bool show, bool tween);

KX_GameSetupController* Coordinator();
// The coordinator's flag; nothing without a coordinator.
bool InTransition();
void SetInTransition(bool inTransition);

// Show: the page on at alpha 0, its bars in, a 0.25 s fade in, the transition flag cleared.
// Hide: the flag set, a 0.25 s fade out (the page stays on), its bars out, the page off.
Platform::Routine CoroutineFadePage(Platform::Ref<Platform::SceneObject> page, EdgesSequence edges, bool show);

// The button on the referenced object calls `onClick`, bound to `owner`; nothing without either.
template <class F>
void Bind(const Platform::Ref<Platform::Button>& button, const Platform::Tracked* owner, F onClick) {
    if (button) button->onClick.AddOnce(owner, std::move(onClick));
}
void Bind(Platform::SceneObject* object, const Platform::Tracked* owner, std::function<void()> onClick);
void SetText(const Platform::Ref<Platform::Label>& label, const std::string& text);
void SetActive(Platform::SceneObject* object, bool active);
inline void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) { SetActive(object.Get(), active); }
// The language the set-up reads: "PREF_LANGUAGE", "en" when unset or unknown.
std::string LanguageCode();

} // namespace SetupPages
} // namespace QRN::KX
