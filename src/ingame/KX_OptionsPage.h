#pragma once
// The options page: sound effects, music and keep-awake switches stored as preferences at once,
// and the app's language, changed after a confirmation for any language but English: the text
// tables of the new language are merged, every label and both game logs are shown again in it,
// and its packages are fetched in the background.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "ui/QRN_UIPopupList.h"

namespace QRN::KX {

class KX_OptionsPage : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_OptionsPage")
public:
    static constexpr const char* PREFERENCE_LANGUAGE = "PREF_LANGUAGE";
    static constexpr const char* PREFERENCE_SOUNDFX = "PREF_SOUNDFX";
    static constexpr const char* PREFERENCE_MUSIC = "PREF_MUSIC";
    static constexpr const char* PREFERENCE_SCREEN_SLEEP = "PREF_SCREEN_SLEEP";
    // Parallel: index i of each names the same language.
    static constexpr std::array<const char*, 5> s_AllLanguageCodes = {"en", "de", "es", "fr", "it"};
    static constexpr std::array<const char*, 5> s_AllOrvelLanguages = {"English", "German", "Spanish", "French", "Italian"};
    static constexpr std::array<const char*, 5> s_AllLanguageLabels = {"English", "Deutsch", "Español", "Français", "Italiano"};

    // A group of options this build never shows.
    Platform::Ref<Platform::SceneObject> OptionsStandaloneParent;
    Platform::Ref<Platform::Table> TableOptions;
    Platform::Ref<Common::QRN_UIPopupList> PopupLanguage;
    Platform::Ref<Platform::Label> LabelSelectedLanguage;
    Platform::Ref<Platform::SceneObject> DialogLanguageConfirm;
    // Shown when some campaign has no texts in the chosen language.
    Platform::Ref<Platform::Label> LabelLanguageWarning;
    Platform::Ref<Platform::Toggle> ToggleSoundFX;
    Platform::Ref<Platform::Toggle> ToggleMusic;
    Platform::Ref<Platform::Toggle> ToggleScreenSleep;
    Platform::Ref<Platform::Toggle> ToggleDebug;
    // The page's back button and the confirmation dialog's two buttons.
    Platform::Ref<Platform::Button> ButtonBack;
    Platform::Ref<Platform::Button> ButtonLanguageConfirm;
    Platform::Ref<Platform::Button> ButtonLanguageCancel;

    void Show(bool tween) override;
    void Hide(bool tween) override;
    void OnBackButtonClicked();
    void OnToggleSoundFxChanged();
    void OnToggleMusicChanged();
    void OnToggleScreenSleepChanged();
    void OnPopupLanguageChanged();
    void OnLanguageChangeConfirmed();
    void OnLanguageChangeCanceled();
    void OnWindowedButtonClicked() {}
    void OnToggleDebug() {}
    // Merges the new language's tables and shows everything in it; a change asked for while
    // another runs waits for it, so two changes apply in order.
    Platform::Routine CoroutineChangeLanguage(std::string newLanguageCode);
    const std::optional<std::string>& PendingLanguageCode() const { return _pendingLanguageCode; }
    bool IsChangingLanguage() const { return _changesRunning > 0; }

    // The label of a code ("Deutsch" for "de"); nullopt for a code not in the list.
    static std::optional<std::string> GetLanguageLabelForCode(std::string_view languageCode) { return Lookup(s_AllLanguageLabels, languageCode); }
    // The table's language name for a code ("German" for "de"); nullopt for a code not in the list.
    static std::optional<std::string> GetOrvelLanguageForCode(std::string_view languageCode) { return Lookup(s_AllOrvelLanguages, languageCode); }
    static bool IsKnownLanguageCode(std::string_view languageCode) { return GetOrvelLanguageForCode(languageCode).has_value(); }
    // A stored code that is not an interface language counts as English, so it never picks a file.
    static std::string NormalizedLanguageCode(std::string_view languageCode) {
        return IsKnownLanguageCode(languageCode) ? std::string(languageCode) : std::string("en");
    }
    // The stored language through that check: the one code start-up and this page read.
    static std::string StoredLanguageCode();

    static auto Fields() {
        using P = KX_OptionsPage;
        using Platform::Field;
        return std::tuple_cat(
            KX_PageControllerBase::Fields(),
            std::make_tuple(Field("OptionsStandaloneParent", &P::OptionsStandaloneParent), Field("TableOptions", &P::TableOptions),
                            Field("PopupLanguage", &P::PopupLanguage), Field("LabelSelectedLanguage", &P::LabelSelectedLanguage),
                            Field("DialogLanguageConfirm", &P::DialogLanguageConfirm), Field("LabelLanguageWarning", &P::LabelLanguageWarning),
                            Field("ToggleSoundFX", &P::ToggleSoundFX), Field("ToggleMusic", &P::ToggleMusic),
                            Field("ToggleScreenSleep", &P::ToggleScreenSleep), Field("ToggleDebug", &P::ToggleDebug),
                            Field("ButtonBack", &P::ButtonBack), Field("ButtonLanguageConfirm", &P::ButtonLanguageConfirm),
                            Field("ButtonLanguageCancel", &P::ButtonLanguageCancel)));
    }

protected:
    void Awake() override;

private:
    static std::optional<std::string> Lookup(const std::array<const char*, 5>& names, std::string_view languageCode) {
        for (size_t i = 0; i < s_AllLanguageCodes.size(); ++i)
            if (languageCode == s_AllLanguageCodes[i]) return std::string(names[i]);
        return std::nullopt;
    }
    void LoadSettingsFromDisk();
    void InitializeControls();
    void Save();
    void InitializeLanguage();
    void SetupLanguagePopup(const std::string& languageCode);
    void UpdateLanguageWarning(const std::optional<std::string>& languageCode);
    // Plays the click for a change the user made (the stored value still differs), then stores it.
    static bool StoreSwitch(const char* key, bool defaultValue, bool value);
    Platform::Component& Host();
    void StartLanguageChange(const std::string& languageCode);
    Platform::Routine CoroutineUpdateLabels();
    static void RelabelPlainTexts();
    Platform::Routine CoroutineEndOfFrame();

    std::optional<std::string> _pendingLanguageCode;
    int _changesRunning = 0;
    // Orders the changes: each takes a ticket and waits until the ones before it are done.
    int _nextTicket = 0;
    int _servingTicket = 0;
};

} // namespace QRN::KX
