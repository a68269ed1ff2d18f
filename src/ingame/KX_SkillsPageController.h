#pragma once
// The training page: the heroes' learned class skills, and the HUD mark while a hero can still
// learn one.

#include <array>
#include <vector>

#include "content/KX_SkillModel.h"
#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/Tween.h"

namespace QRN::KX {

class KX_SkillsPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SkillsPageController")
public:
    static constexpr int kSeats = 4;

    // The HUD mark that a skill waits for training, and the tween that makes it pulse.
    Platform::Ref<Platform::SceneObject> ButtonHighlight;
    Platform::Ref<Platform::Tween> ButtonHighlightParent;

    // Shows the mark while any seat has learned fewer skills than the campaign's cap.
    void UpdateTrainingHighlight();
    // Forgets the seat's skills: none equipped, the saved record's reset used.
    void PerformSkillReset(int heroIndex);
    // The skills the page shows as learned for a seat.
    const std::vector<KX_SkillModel*>& CurrentSkills(int heroIndex) const;

    static auto Fields() {
        using P = KX_SkillsPageController;
        using Platform::Field;
        return std::tuple_cat(KX_PageControllerBase::Fields(), std::make_tuple(Field("ButtonHighlight", &P::ButtonHighlight),
                                                                               Field("ButtonHighlightParent", &P::ButtonHighlightParent)));
    }

protected:
    bool RecordsTutorialClose() const override { return true; }

private:
    // The seat's learned skills from its equipped ids: the hero's own skills, each once.
    void LoadSkills(int heroIndex);
    int LearnedCount(int heroIndex);

    std::array<std::vector<KX_SkillModel*>, kSeats> _currentSkills;
};

} // namespace QRN::KX
