/*
 * Forwards clicks on the game menu button to callbacks registered by key. The static calls do
 * nothing until the singleton is initialized, so callers must register after that.
 */
#include "ui/GameViewManager.h"

namespace QRN::Common {

void GameViewManager::Register() {
    Unregister();
    GameViewButton* button = _buttonGameMenu.Get();
    if (!button) return;
    button->Clicked.AddOnce(this, [this](GameViewButton* clicked) { OnGameMenuButtonClicked(clicked); });
    // Remembers the button actually hooked, so Unregister detaches from that one even if
    // _buttonGameMenu has come to refer to another.
    _hookedButton.Reset(button);
}

void GameViewManager::Unregister() {
    if (GameViewButton* button = _hookedButton.Get()) button->Clicked.RemoveOwnedBy(this);
    _hookedButton.Reset();
}

void GameViewManager::OnGameMenuButtonClicked(GameViewButton*) {
    if (GameMenuClicked.HasListeners()) GameMenuClicked.Invoke();
}

void GameViewManager::RegisterGameMenuCallback(CallbackKey key, GameMenuClickedDelegate callback) {
    if (!IsInitialized() || !callback) return;
    Instance()->ImplRegisterGameMenuCallback(key, std::move(callback));
}

void GameViewManager::UnregisterGameMenuCallback(CallbackKey key) {
    if (!IsInitialized() || !key) return;
    Instance()->ImplUnregisterGameMenuCallback(key);
}

void GameViewManager::ImplRegisterGameMenuCallback(CallbackKey key, GameMenuClickedDelegate callback) {
    // The key is stored as the callback's owner, which is how ImplUnregisterGameMenuCallback finds
    // it again.
    if (callback) GameMenuClicked.AddOnce(key, std::move(callback));
}

void GameViewManager::ImplUnregisterGameMenuCallback(CallbackKey key) { GameMenuClicked.RemoveOwnedBy(key); }

} // namespace QRN::Common
