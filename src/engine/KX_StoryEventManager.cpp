/*
 * Maps each story moment to a state machine and an event name, then sends the event and waits for
 * the script to finish. CoroutineRunStoryEvent gets both from GetStoryEvent, and restarts the
 * machine afterwards so that it can take the next event from its start state.
 */
#include "engine/KX_StoryEventManager.h"

#include <iterator>

#include "framework/QRNFsmExtensions.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

void KX_StoryEventManager::Initialize() { Platform::DontDestroyOnLoad(&Object()); }

void KX_StoryEventManager::Shutdown() {
    // The story machines live on the relay's object and go with it.
    Platform::Destroy(&Object());
    SingletonBehaviour::Shutdown();
}

bool KX_StoryEventManager::GetStoryEvent(StoryEventTypes type, Platform::Ref<Platform::StateMachineComponent>& fsm,
                                         std::string& eventName) const {
    struct Route {
        Platform::Ref<Platform::StateMachineComponent> KX_StoryEventManager::*machine;
        const char* eventName;
    };
    // Indexed by the value of StoryEventTypes, so the rows must keep the enum's order: DayChange
    // is 1 and takes the second row, DayChangeFSM with "CAMPAIGN/ON_DAY_CHANGED". Member pointers
    // let one constant table serve whichever instance is asked.
    static constexpr Route kRoutes[] = {
        {&KX_StoryEventManager::RoundFSM, "ROUND_END"},
        {&KX_StoryEventManager::DayChangeFSM, "CAMPAIGN/ON_DAY_CHANGED"},
        {&KX_StoryEventManager::CityFSM, "CAMPAIGN/ON_CITY_ENTER"},
        {&KX_StoryEventManager::RoundFSM, "ROUND_START"},
        {&KX_StoryEventManager::RoundFSM, "SETUP_COMPLETE"},
    };
    const int index = static_cast<int>(type);
    // A type outside the table leaves both outputs untouched.
    if (index < 0 || index >= static_cast<int>(std::size(kRoutes))) return false;
    fsm = this->*kRoutes[index].machine;
    eventName = kRoutes[index].eventName;
    return true;
}

Platform::Routine KX_StoryEventManager::CoroutineRunStoryEvent(StoryEventTypes type) {
    Platform::Ref<Platform::StateMachineComponent> fsm;
    std::string eventName;
    // A route can be found while its machine reference is empty, so the machine is checked
    // separately.
    if (!GetStoryEvent(type, fsm, eventName) || !fsm || !fsm->Machine()) co_return;
    // Only the machine is used after the wait: the relay may be gone by then.
    co_await Common::QRNFsmExtensions::CoroutineSendAndWait(fsm, eventName, false);
    // Checked again because the machine may have gone during the wait.
    if (fsm && fsm->Machine()) fsm->Machine()->Restart();
}

} // namespace QRN::KX
