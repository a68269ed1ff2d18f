#pragma once
// Framework constants and the board-node click event.

namespace Platform {
class Fsm;
class FsmEvent;
} // namespace Platform

namespace QRN::Common {

class Globals {
public:
    static constexpr const char* COMMON_CATEGORY = "QRN Common";
    static constexpr const char* Tag_AudioClipGroup = "AudioClipGroup";
    static constexpr const char* Tag_Tiles = "Tiles";
    static constexpr const char* Tag_Tokens = "Tokens";
    static constexpr const char* SOUND_EFFECT_BUS_NAME = "SoundEffect";
    static constexpr const char* PREFERENCE_SOUNDFX = "PREF_SOUNDFX";
    static constexpr const char* PREFERENCE_MUSIC = "PREF_MUSIC";
    static constexpr const char* PREFERENCE_SCREEN_SLEEP = "PREF_SCREEN_SLEEP";
    static constexpr const char* EVENT_ON_NODE_CLICKED = "NODE CLICKED";

    static bool IsShowingMessage() { return s_isShowingMessage; }
    static void SetIsShowingMessage(bool value) { s_isShowingMessage = value; }

    // Processes "NODE CLICKED" on the machine at once; nothing without a machine, an error when
    // no machine has declared the event.
    static void InvokeNodeClicked(Platform::Fsm* fsm);

private:
    static inline bool s_isShowingMessage = false;
    static inline Platform::FsmEvent* s_nodeClickEvent = nullptr;
};

} // namespace QRN::Common
