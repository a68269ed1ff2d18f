#pragma once
// Carries the round flow's story moments to the campaign's story machines and lets the round flow
// wait until the story script is done with each.

#include <string>

#include "framework/SingletonBehaviour.h"
#include "platform/base/Ref.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_StoryEventManager : public Common::SingletonBehaviour<KX_StoryEventManager> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_StoryEventManager")
public:
    enum class StoryEventTypes : int {
        RoundEnd = 0,
        DayChange = 1,
        OnCityEnter = 2,
        RoundStart = 3,
        SetupComplete = 4,
    };

    static auto Fields() {
        return std::make_tuple(Platform::Field("RoundFSM", &KX_StoryEventManager::RoundFSM),
                               Platform::Field("DayChangeFSM", &KX_StoryEventManager::DayChangeFSM),
                               Platform::Field("CityFSM", &KX_StoryEventManager::CityFSM));
    }

    Platform::Ref<Platform::StateMachineComponent> RoundFSM;
    Platform::Ref<Platform::StateMachineComponent> DayChangeFSM;
    Platform::Ref<Platform::StateMachineComponent> CityFSM;

    void Initialize() override;
    void Shutdown() override;

    // Sends the event of the type to its machine (whether the machine uses it or not), waits
    // until the script is done with it, then starts the machine again from its start state. Ends
    // at once when the type has no machine.
    Platform::Routine CoroutineRunStoryEvent(StoryEventTypes type);

    // The machine and the event a type goes to; false for a type outside the table.
    bool GetStoryEvent(StoryEventTypes type, Platform::Ref<Platform::StateMachineComponent>& fsm, std::string& eventName) const;
};

} // namespace QRN::KX
