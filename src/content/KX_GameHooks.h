#pragma once
// What the game state and the party ask of the parts built on top of them: the enemy activation
// engine, the in-game trackers and the HUD. Each of those installs its entry while it exists; an
// empty entry means the object is not there, and the caller then does what the game does without it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QRN::KX {

class KX_Ally;
class KX_Hero;
class KX_Player;
class KX_MissionModel;

struct KX_GameHooks {
    using Players = std::vector<std::shared_ptr<KX_Player>>;
    using Allies = std::vector<std::shared_ptr<KX_Ally>>;

    // The in-game menu page: shows or hides its reset-camera button.
    std::function<void(bool visible)> ResetCameraButtonVisibility;

    // The in-game interface.
    std::function<void()> UpdateRules;

    static KX_GameHooks& Get() {
        static KX_GameHooks hooks;
        return hooks;
    }
    // Calls an entry when it is installed.
    template <class F, class... Args>
    static void Call(const F& entry, Args&&... args) {
        if (entry) entry(std::forward<Args>(args)...);
    }
};

} // namespace QRN::KX
