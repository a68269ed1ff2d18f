#pragma once
// Relays clicks of the game-menu button to the callbacks registered for them.

#include <functional>

#include "framework/SingletonBehaviour.h"
#include "ui/GameViewButton.h"

namespace QRN::Common {

class GameViewManager : public SingletonBehaviour<GameViewManager> {
    PLATFORM_TYPE_NAME("QRN.Common.GameViewManager")
public:
    using GameMenuClickedDelegate = std::function<void()>;
    // Callbacks are told apart by an owner token chosen by the caller (any stable address).
    using CallbackKey = const void*;

    Platform::Delegate<> GameMenuClicked;
    Platform::Ref<GameViewButton> _buttonGameMenu;

    void Initialize() override { Register(); }
    void Shutdown() override { Unregister(); }
    virtual void Register();
    virtual void Unregister();
    void OnGameMenuButtonClicked(GameViewButton* button);

    // Held once per key: a second registration with the same key replaces the first.
    static void RegisterGameMenuCallback(CallbackKey key, GameMenuClickedDelegate callback);
    static void UnregisterGameMenuCallback(CallbackKey key);
    void ImplRegisterGameMenuCallback(CallbackKey key, GameMenuClickedDelegate callback);
    void ImplUnregisterGameMenuCallback(CallbackKey key);

    static void RegisterComponentType();

private:
    Platform::DelegateId _buttonEntry = 0;
    Platform::Ref<GameViewButton> _hookedButton;
    std::vector<std::pair<CallbackKey, Platform::DelegateId>> _callbacks;
};

} // namespace QRN::Common
