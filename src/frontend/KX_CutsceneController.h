#pragma once
// The cutscene player of the interface: one full-screen story picture with its text, a continue
// button, its music and an optional narration. The scene flow drives it step by step: load, music,
// text and button in, wait for continue, text and button out, unload.

#include <memory>
#include <string>

#include "framework/CutsceneModel.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/UILocalize.h"

namespace QRN::KX {

class KX_CutsceneController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CutsceneController")
public:
    static constexpr const char* kMusicPlaylist = "CutsceneMusic";
    static constexpr const char* kNarrationGroup = "Narration";
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kNarrationFadeTime = 1.0f;

    Platform::Ref<Common::UILocalize> CutsceneText;
    Platform::Ref<Platform::TextureWidget> CutsceneImage;
    Platform::Ref<Platform::Panel> PanelText;
    Platform::Ref<Platform::Panel> PanelButton;
    Platform::Ref<Common::UILocalize> ContinueButtonText;
    Platform::Ref<Platform::Button> ButtonContinue;
    // Set while the cutscene waits for the continue button.
    bool IsPlaying = false;

    // Loads the cutscene's picture (in the background), text and sounds; ends when loaded.
    Platform::Routine CoroutineLoadCutscene(Common::CutsceneModel* cutscene, bool isNewGame);
    // The cutscene's music, and its narration when it has one.
    void StartCutsceneMusic();
    Platform::Routine CoroutineFadeTextAndButton(bool show);
    // Waits for the continue button; ends at once when nothing is loaded.
    Platform::Routine CoroutinePlayCutscene();
    void OnContinueButtonClicked();
    // Releases the loaded cutscene's picture.
    void Unload();

    bool IsLoaded() const { return _isLoaded; }

    static auto Fields() {
        using Platform::Field;
        using C = KX_CutsceneController;
        return std::make_tuple(Field("CutsceneText", &C::CutsceneText), Field("CutsceneImage", &C::CutsceneImage),
                               Field("PanelText", &C::PanelText), Field("PanelButton", &C::PanelButton),
                               Field("ContinueButtonText", &C::ContinueButtonText), Field("ButtonContinue", &C::ButtonContinue));
    }

protected:
    void Awake() override;

private:
    Common::CutsceneModel* _loadedCutscene = nullptr;
    std::string _clipName;
    std::shared_ptr<Platform::AudioClip> _narrationClip;
    bool _isNarrated = false;
    bool _isLoaded = false;
};

} // namespace QRN::KX
