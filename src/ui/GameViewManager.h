#pragma once
// Relays clicks of the game-menu button to the callbacks registered for them.

#include <functional>

#include "framework/SingletonBehaviour.h"
#include "platform/object/RefCodec.h"
#include "ui/GameViewButton.h"

namespace QRN::Common {

class GameViewManager : public SingletonBehaviour<GameViewManager> {
    PLATFORM_TYPE_NAME("QRN.Common.GameViewManager")
public:
    using GameMenuClickedDelegate = std::function<void()>;
    // A callback belongs to an owner (the listening component): it is held once per owner and
    // dropped when the owner is destroyed.
    using CallbackKey = const Platform::Tracked*;

    Platform::Delegate<> GameMenuClicked;
    Platform::Ref<GameViewButton> _buttonGameMenu;

    void Initialize() override { Register(); }
    void Shutdown() override { Unregister(); }
    virtual void Register();
    virtual void Unregister();
    void OnGameMenuButtonClicked(GameViewButton* button);

    // Held once per owner: a second registration of the same owner replaces the first.
    static void RegisterGameMenuCallback(CallbackKey key, GameMenuClickedDelegate callback);
    static void UnregisterGameMenuCallback(CallbackKey key);
    void ImplRegisterGameMenuCallback(CallbackKey key, GameMenuClickedDelegate callback);
    void ImplUnregisterGameMenuCallback(CallbackKey key);

    static auto Fields() {
        return std::make_tuple(Platform::Field("_buttonGameMenu", &GameViewManager::_buttonGameMenu));
    }

private:
    Platform::Ref<GameViewButton> _hookedButton;
};

} // namespace QRN::Common
