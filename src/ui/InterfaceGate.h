#pragma once
// What the interface framework asks the in-game interface hub: whether a message popup lies on
// top of the others, and whether an element may be clicked now. The hub installs its answers;
// until then (outside the mission scene) every popup is on top and every element may be clicked.

#include <functional>

#include "ingame/UI_Element.h"

namespace QRN::Common {

class MessagePopup;

class InterfaceGate {
public:
    using TopPopupTest = std::function<bool(const MessagePopup* popup)>;
    using ClickTest = std::function<bool(KX::UI_Element element)>;

    static bool IsTopMessagePopup(const MessagePopup* popup) { return s_topPopup ? s_topPopup(popup) : popup != nullptr; }
    static bool CanClickElement(KX::UI_Element element) { return s_click ? s_click(element) : true; }
    // An empty test restores the default answer.
    static void SetTopPopupTest(TopPopupTest test) { s_topPopup = std::move(test); }
    static void SetClickTest(ClickTest test) { s_click = std::move(test); }

private:
    inline static TopPopupTest s_topPopup;
    inline static ClickTest s_click;
};

} // namespace QRN::Common
