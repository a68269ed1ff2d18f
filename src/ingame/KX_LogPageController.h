#pragma once
// The log page: the game log of the mission or of the campaign, and the current objective.

#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/Label.h"
#include "ui/UILocalizationPacket.h"

namespace QRN::KX {

class KX_LogPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_LogPageController")
public:
    // The current objective as the scripts last gave it; the game log's objective insert reads it.
    Platform::Ref<Common::UILocalizationPacket> LabelCurrentObjective;
    // The page shows the mission's log (in a mission) or the campaign's.
    bool IsMissionLog = false;

    // Shown as given (already localized).
    void UpdateObjectiveText(const std::string& objective) {
        if (LabelCurrentObjective) LabelCurrentObjective->UpdateText(objective);
    }

    // What the objective label shows; "" without it.
    std::string CurrentObjectiveText() const {
        const Platform::Label* label = LabelCurrentObjective ? LabelCurrentObjective->GetComponent<Platform::Label>() : nullptr;
        return label ? label->Text() : std::string();
    }

    static auto Fields() {
        using P = KX_LogPageController;
        using Platform::Field;
        return std::tuple_cat(KX_PageControllerBase::Fields(), std::make_tuple(Field("LabelCurrentObjective", &P::LabelCurrentObjective)));
    }

protected:
    bool IsLogPage() const override { return true; }
    bool RecordsTutorialClose() const override { return true; }
};

} // namespace QRN::KX
