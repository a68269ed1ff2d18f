#include "ui/GameViewManager.h"

#include <algorithm>

namespace QRN::Common {

void GameViewManager::Register() {
    Unregister();
    GameViewButton* button = _buttonGameMenu.Get();
    if (!button) return;
    _buttonEntry = button->Clicked.Add(this, [this](GameViewButton* clicked) { OnGameMenuButtonClicked(clicked); });
    _hookedButton.Reset(button);
}

void GameViewManager::Unregister() {
    if (GameViewButton* button = _hookedButton.Get()) button->Clicked.Remove(_buttonEntry);
    _hookedButton.Reset();
    _buttonEntry = 0;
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
    if (!callback) return;
    ImplUnregisterGameMenuCallback(key);
    _callbacks.emplace_back(key, GameMenuClicked.Add(std::move(callback)));
}

void GameViewManager::ImplUnregisterGameMenuCallback(CallbackKey key) {
    auto it = std::find_if(_callbacks.begin(), _callbacks.end(), [key](const auto& entry) { return entry.first == key; });
    if (it == _callbacks.end()) return;
    GameMenuClicked.Remove(it->second);
    _callbacks.erase(it);
}

void GameViewManager::RegisterComponentType() {
    Platform::RegisterType<GameViewManager>(Platform::Field("_buttonGameMenu", &GameViewManager::_buttonGameMenu));
}

} // namespace QRN::Common
