/*
 * Works out how many virtual pixels the screen is high and derives the root's scale and the
 * screen-to-interface factor from that number afresh on each call.
 */
#include "platform/widgets/InterfaceRoot.h"

#include "platform/input/Input.h"
#include "platform/object/SceneObject.h"
#include "platform/world/Runtime.h"

namespace Platform {

int InterfaceRoot::ActiveHeight() const {
    if (_scalingStyle == RootScaling::PixelPerfect) return Input::ScreenHeight();
    // The setter keeps the height at 1 or more, but the reflected field can be filled without it,
    // so the division in ApplyScale needs this floor.
    return _manualHeight > 0 ? _manualHeight : 1;
}

float InterfaceRoot::PixelSizeAdjustment() const {
    int screen = Input::ScreenHeight();
    return screen > 0 ? static_cast<float>(ActiveHeight()) / static_cast<float>(screen) : 1.0f;
}

void InterfaceRoot::ApplyScale() {
    // The interface camera shows two world units of height; the root maps them to ActiveHeight.
    float s = 2.0f / static_cast<float>(ActiveHeight());
    GetTransform().SetLocalScale(glm::vec3(s, s, s));
}

std::vector<InterfaceRoot*> InterfaceRoot::List() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindObjectsOfType<InterfaceRoot>(true) : std::vector<InterfaceRoot*>{};
}

} // namespace Platform
