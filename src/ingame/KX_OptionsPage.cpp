/*
 * Ties the switches and the language drop-down to the stored preferences and to the running
 * systems they govern. Show loads the preferences into the controls; a switch handler then stores
 * its value and applies it at once. A picked language waits in _pendingLanguageCode for the
 * dialog, or goes straight on for English, to CoroutineChangeLanguage, which runs on the hub when
 * there is one and can outlive the page. There the order matters: load the texts, set the
 * language, refresh the labels, store the preference, and only then move the drop-down.
 */
#include "ingame/KX_OptionsPage.h"

#include "content/KX_CampaignModel.h"
#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "content/KX_SaveLoader.h"
#include "content/KX_UserCollectionManager.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/KX_LocationUIOverlay.h"
#include "framework/AmbientController.h"
#include "framework/AudioController.h"
#include "framework/PersistentSceneObject.h"
#include "framework/QRNPlayerPrefs.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/Application.h"
#include "platform/widgets/Localization.h"
#include "platform/world/Runtime.h"
#include "ui/KX_AssetLoader.h"
#include "ui/UILocalize.h"

namespace QRN::KX {

// A missing preference reads as "en", and a stored code outside the list, such as "pt", comes back
// as "en" too, so the result can be compared directly with the drop-down's codes.
std::string KX_OptionsPage::StoredLanguageCode() {
    return NormalizedLanguageCode(Common::QRNPlayerPrefs::GetString(PREFERENCE_LANGUAGE, "en"));
}

void KX_OptionsPage::Awake() {
    KX_PageControllerBase::Awake();
    // The bool the event passes is ignored, since the handlers read the toggle's own value. The
    // handler pointer is copied into the lambda because this table ends with Awake.
    const std::pair<Platform::Ref<Platform::Toggle>*, void (KX_OptionsPage::*)()> toggles[] = {
        {&ToggleSoundFX, &KX_OptionsPage::OnToggleSoundFxChanged},
        {&ToggleMusic, &KX_OptionsPage::OnToggleMusicChanged},
        {&ToggleScreenSleep, &KX_OptionsPage::OnToggleScreenSleepChanged}};
    for (const auto& [toggle, handler] : toggles)
        if (*toggle) (*toggle)->onChange.Add(this, [this, handler = handler](bool) { (this->*handler)(); });
    if (ButtonBack) ButtonBack->onClick.Add(this, [this] { OnBackButtonClicked(); });
    if (ButtonLanguageConfirm) ButtonLanguageConfirm->onClick.Add(this, [this] { OnLanguageChangeConfirmed(); });
    if (ButtonLanguageCancel) ButtonLanguageCancel->onClick.Add(this, [this] { OnLanguageChangeCanceled(); });
    if (Common::QRN_UIPopupList* popup = PopupLanguage.Get()) {
        // The drop-down draws its items in the labels' own font.
        if (!popup->isValid()) popup->trueTypeFont = std::make_shared<Common::QRN_UIPopupList::DynamicFont>();
        popup->onChange.Add(this, [this] { OnPopupLanguageChanged(); });
    }
}

// ---- showing ----

void KX_OptionsPage::Show(bool tween) {
    // The switches wake with the page and take their scene value then: wake them before they are set.
    Object().SetActive(true);
    LoadSettingsFromDisk();
    InitializeControls();
    KX_PageControllerBase::Show(tween);
    InitializeLanguage();
}

void KX_OptionsPage::Hide(bool tween) {
    Save();
    KX_PageControllerBase::Hide(tween);
}

// Goes straight to Hide, so the click gate and the tutorial record in the base's
// OnButtonCloseClicked do not apply to this button.
void KX_OptionsPage::OnBackButtonClicked() {
    KX_AudioExtension::PlayWindowCloseSound();
    Hide(true);
}

// The defaults, on for sound and music and off for keep-awake, must match those the handlers pass
// to StoreSwitch. If they differed while nothing was stored, opening the page could play the click
// of a user's change.
void KX_OptionsPage::LoadSettingsFromDisk() {
    // A switch whose value changes runs its handler, which finds the value already stored.
    if (ToggleSoundFX) ToggleSoundFX->SetValue(Common::QRNPlayerPrefs::GetBool(PREFERENCE_SOUNDFX, true));
    if (ToggleMusic) ToggleMusic->SetValue(Common::QRNPlayerPrefs::GetBool(PREFERENCE_MUSIC, true));
    if (ToggleScreenSleep) ToggleScreenSleep->SetValue(Common::QRNPlayerPrefs::GetBool(PREFERENCE_SCREEN_SLEEP, false));
}

void KX_OptionsPage::InitializeControls() {
    if (OptionsStandaloneParent) OptionsStandaloneParent->SetActive(false);
    if (ToggleDebug) ToggleDebug->Object().SetActive(false);
    if (Platform::Table* table = TableOptions.Get()) {
        table->Reposition();
        table->SetPadding(glm::vec2(0.0f, -8.0f));
    }
}

void KX_OptionsPage::Save() {
    if (ToggleSoundFX) Common::QRNPlayerPrefs::SetBool(PREFERENCE_SOUNDFX, ToggleSoundFX->Value());
    if (ToggleMusic) Common::QRNPlayerPrefs::SetBool(PREFERENCE_MUSIC, ToggleMusic->Value());
    if (ToggleScreenSleep) Common::QRNPlayerPrefs::SetBool(PREFERENCE_SCREEN_SLEEP, ToggleScreenSleep->Value());
}

// ---- the switches ----

bool KX_OptionsPage::StoreSwitch(const char* key, bool defaultValue, bool value) {
    // Must come before the store, which makes both values equal. With no music preference stored,
    // switching music off compares false with the default true, so it clicks and then stores
    // false.
    if (value != Common::QRNPlayerPrefs::GetBool(key, defaultValue)) KX_AudioExtension::PlayDefaultClickSound();
    Common::QRNPlayerPrefs::SetBool(key, value);
    return value;
}

void KX_OptionsPage::OnToggleSoundFxChanged() {
    if (!ToggleSoundFX) return;
    const bool on = StoreSwitch(PREFERENCE_SOUNDFX, true, ToggleSoundFX->Value());
    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->SetIsFXON(on);
}

void KX_OptionsPage::OnToggleMusicChanged() {
    if (!ToggleMusic) return;
    const bool on = StoreSwitch(PREFERENCE_MUSIC, true, ToggleMusic->Value());
    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->SetIsMusicON(on);
    // Ambient sounds follow the music switch: the scene objects that carry them are switched on or
    // off as a whole.
    if (Platform::Runtime* runtime = Platform::Runtime::Current())
        for (Common::AmbientController* ambient : runtime->FindObjectsOfType<Common::AmbientController>(true)) ambient->Object().SetActive(on);
}

void KX_OptionsPage::OnToggleScreenSleepChanged() {
    if (!ToggleScreenSleep) return;
    const bool on = StoreSwitch(PREFERENCE_SCREEN_SLEEP, false, ToggleScreenSleep->Value());
    if (Common::PersistentSceneObject::IsInitialized()) Common::PersistentSceneObject::Instance()->IsPreventingScreenSleep = on;
    // Off hands the timeout back to the system's setting rather than to a fixed time.
    Platform::Device::SetSleepTimeout(on ? Platform::Device::kNeverSleep : Platform::Device::kSystemSetting);
}

// ---- the language ----

void KX_OptionsPage::InitializeLanguage() {
    SetupLanguagePopup(StoredLanguageCode());
    // The popup now stands on the stored code, so the warning is judged for the language in use.
    // Without a popup there is no code and the warning is hidden.
    UpdateLanguageWarning(PopupLanguage ? PopupLanguage->data() : std::nullopt);
    StartCoroutine(CoroutineEndOfFrame());
}

Platform::Routine KX_OptionsPage::CoroutineEndOfFrame() { co_await Platform::WaitEndOfFrame{}; }

void KX_OptionsPage::SetupLanguagePopup(const std::string& languageCode) {
    if (Common::QRN_UIPopupList* popup = PopupLanguage.Get()) {
        // Show sets the popup up again on each call, so the old items must go first or the
        // languages would be listed twice.
        popup->Clear();
        for (size_t i = 0; i < s_AllLanguageCodes.size(); ++i) popup->AddItem(s_AllLanguageLabels[i], std::string(s_AllLanguageCodes[i]));
        // Raises the change, which finds the stored code and does nothing.
        if (std::optional<std::string> label = GetLanguageLabelForCode(languageCode)) popup->SetValue(*label);
    }
    if (LabelSelectedLanguage) LabelSelectedLanguage->SetText(GetLanguageLabelForCode(languageCode).value_or(std::string()));
}

void KX_OptionsPage::UpdateLanguageWarning(const std::optional<std::string>& languageCode) {
    if (!LabelLanguageWarning) return;
    bool missing = false;
    if (languageCode)
        for (const KX_CampaignModel* campaign : KX_UserCollectionManager::GetCampaigns(false, false))
            if (campaign && !campaign->IsLanguageTextSupported(*languageCode)) missing = true;
    LabelLanguageWarning->Object().SetActive(missing);
}

void KX_OptionsPage::OnPopupLanguageChanged() {
    const std::optional<std::string> code = PopupLanguage ? PopupLanguage->data() : std::nullopt;
    // Filters out the changes raised when the page itself moves the popup to the stored language;
    // without this check, showing the page could open the dialog.
    if (!code || *code == StoredLanguageCode()) return;
    // Kept until the change ends or is canceled, since the dialog's buttons carry no code of their
    // own.
    _pendingLanguageCode = code;
    if (*code == "en") {
        StartLanguageChange(*code);
        return;
    }
    UpdateLanguageWarning(code);
    if (DialogLanguageConfirm) DialogLanguageConfirm->SetActive(true);
}

void KX_OptionsPage::OnLanguageChangeConfirmed() {
    if (!_pendingLanguageCode) return;
    KX_AudioExtension::PlayDefaultClickSound();
    StartLanguageChange(*_pendingLanguageCode);
}

Platform::Component& KX_OptionsPage::Host() {
    // The hub, so that closing the page does not cut a change short.
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? static_cast<Platform::Component&>(*hub) : *this;
}

void KX_OptionsPage::StartLanguageChange(const std::string& languageCode) { Host().StartCoroutine(CoroutineChangeLanguage(languageCode)); }

void KX_OptionsPage::OnLanguageChangeCanceled() {
    KX_AudioExtension::PlayDefaultClickSound();
    _pendingLanguageCode.reset();
    if (DialogLanguageConfirm) DialogLanguageConfirm->SetActive(false);
}

// Takes the code by value: OnLanguageChangeConfirmed passes the text inside _pendingLanguageCode,
// which can be reset or replaced while this sequence is suspended.
Platform::Routine KX_OptionsPage::CoroutineChangeLanguage(std::string newLanguageCode) {
    // On the hub this sequence can go on after the page is gone, so self is checked after the
    // waits before the page's members are used again.
    Platform::Ref<KX_OptionsPage> self(this);
    newLanguageCode = NormalizedLanguageCode(newLanguageCode);
    // The first change takes ticket 0 and, with _servingTicket at 0, runs at once. A second asked
    // for meanwhile takes 1 and waits until the first one's Turn raises _servingTicket to 1.
    const int ticket = _nextTicket++;
    // Ends this change's turn however the sequence ends, so a change cut short never blocks the next.
    struct Turn {
        Platform::Ref<KX_OptionsPage> page;
        ~Turn() {
            if (!page) return;
            --page->_changesRunning;
            ++page->_servingTicket;
        }
    } turn{self};
    // Counts waiting changes as well as the running one, so IsChangingLanguage stays true between
    // two queued changes.
    ++_changesRunning;
    // A change asked for during another waits for it: the last one asked for is the one kept.
    if (ticket != _servingTicket) co_await Platform::WaitUntil{[this, ticket] { return _servingTicket == ticket; }, self};
    if (!self) co_return;
    if (DialogLanguageConfirm) DialogLanguageConfirm->SetActive(false);
    Common::PersistentSceneObject* boot = Common::PersistentSceneObject::IsInitialized() ? Common::PersistentSceneObject::Instance() : nullptr;
    if (boot) {
        // The loader can go away during a load as well, so it is checked again before each further
        // table.
        Platform::Ref<Common::PersistentSceneObject> loader(boot);
        co_await boot->CoroutineLoadMainLocalization(newLanguageCode, "main", "Localization_");
        if (loader) co_await loader->CoroutineLoadMainLocalization(newLanguageCode, "tasks", "Tasks_");
        // The campaign's own texts too, on the world map as in a mission, so no screen mixes two languages.
        KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
        if (loader && campaign) co_await loader->CoroutineLoadCampaignLocalization(campaign->Id(), newLanguageCode);
    }
    if (!self) co_return;
    // Set only after the loads, because the labels refreshed next look up their texts in this
    // language. It takes the table's name, "German" for "de", not the code.
    Platform::Localization::SetLanguage(GetOrvelLanguageForCode(newLanguageCode).value_or(std::string()));
    Host().StartCoroutine(CoroutineUpdateLabels());
    const KX_AssetLoader::Names packages = KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames(newLanguageCode);
    if (packages) KX_AssetLoader::StartBackgroundDownloading(packages, newLanguageCode == "en");
    if (LabelSelectedLanguage) LabelSelectedLanguage->SetText(GetLanguageLabelForCode(newLanguageCode).value_or(std::string()));
    // A different language picked during the loads stays pending, and the check at the end then
    // leaves its dialog open.
    if (_pendingLanguageCode == newLanguageCode) _pendingLanguageCode.reset();
    // Stored before the popup is set: SetValue can raise OnPopupLanguageChanged, which would
    // otherwise find a code that differs from the stored one and ask for the same change again.
    Common::QRNPlayerPrefs::SetString(PREFERENCE_LANGUAGE, newLanguageCode);
    if (PopupLanguage) PopupLanguage->SetValue(GetLanguageLabelForCode(newLanguageCode).value_or(std::string()));
    if (DialogLanguageConfirm && !_pendingLanguageCode) DialogLanguageConfirm->SetActive(false);
}

void KX_OptionsPage::RelabelPlainTexts() {
    // Texts set once from a key rather than kept by a localizer: the campaign's name on the HUD
    // and the names of the world map's locations.
    KX_UI_Game* hub = KX_UI_Game::Existing();
    const KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    if (hub && hub->LabelCampaignName && campaign) hub->LabelCampaignName->SetText(Platform::Localization::Get(campaign->Title.Key));
    if (!KX_CampaignMapOverlays::IsInitialized()) return;
    for (const auto& overlay : KX_CampaignMapOverlays::Instance()->Overlays) {
        const KX_CampaignLocation* node = overlay ? overlay->Node.Get() : nullptr;
        if (node && node->Model && overlay->PacketName) overlay->PacketName->SetText(Platform::Localization::Get(node->Model->NameKey));
    }
}

// Must start after SetLanguage, since the texts are looked up in the current language.
Platform::Routine KX_OptionsPage::CoroutineUpdateLabels() {
    Common::UILocalize::LocalizeAllLabels();
    RelabelPlainTexts();
    KX_GameData* data = KX_GameData::IsInitialized() ? KX_GameData::Instance() : nullptr;
    KX_GameSerializer* game = KX_GameData::Game();
    // The logs belong to a save slot, so they are reloaded only while a campaign and a serialized
    // game are there to name one.
    if (data && KX_GameData::CurrentCampaign() && game && game->SerializedGame) {
        const int slot = game->SerializedGame->SaveIndex;
        if (data->MessageCacheMission) data->MessageCacheMission->Reload(KX_SaveLoader::GetLogFilePath(slot, true, false));
        if (data->MessageCacheCampaign) data->MessageCacheCampaign->Reload(KX_SaveLoader::GetLogFilePath(slot, false, false));
    }
    co_await Platform::WaitNextFrame{};
}

} // namespace QRN::KX
