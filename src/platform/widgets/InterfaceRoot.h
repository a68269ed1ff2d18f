#pragma once
// The top of an interface tree: scales its content so that `manualHeight` virtual pixels fill the
// screen's height (fixed size) or one virtual pixel is one screen pixel (pixel perfect).

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"

namespace Platform {

enum class RootScaling { FixedSize = 0, PixelPerfect = 1 };

class InterfaceRoot : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.InterfaceRoot")
public:
    static auto Fields() {
        return std::make_tuple(Field("scalingStyle", &InterfaceRoot::_scalingStyle), Field("manualHeight", &InterfaceRoot::_manualHeight));
    }
    RootScaling Scaling() const { return _scalingStyle; }
    int ManualHeight() const { return _manualHeight; }
    void SetManualHeight(int height) { _manualHeight = height > 0 ? height : 1; ApplyScale(); }
    // Virtual pixels across the screen's height.
    int ActiveHeight() const;
    // Virtual pixels per screen pixel: multiply screen distances by it to get interface distances.
    float PixelSizeAdjustment() const;
    // Every interface root in the loaded scenes (inactive ones included).
    static std::vector<InterfaceRoot*> List();
    // Sets the root's scale for the current screen size.
    void ApplyScale();

protected:
    void Awake() override { ApplyScale(); }
    void Update() override { ApplyScale(); }

private:
    RootScaling _scalingStyle = RootScaling::FixedSize;
    int _manualHeight = 1080;
};

} // namespace Platform
