/*
 * Pairs a screen component with the entry components it fills, all linked by references that
 * Fields exposes by name to the platform's reflection. The screen owns the section index and the
 * slot lists, while an entry keeps no score and just writes one into its widgets when FillData is
 * called. Show is the way in: it resets the section, loads the records and fades the screen in.
 */
#pragma once
// The hall of fame: the stored high scores of the campaigns and the raids, one entry per campaign
// or raid and difficulty (Normal and Hard), in two sections behind two arrows.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/UILocalize.h"

namespace QRN::KX {

// Named here just for a reference parameter, so its full definition is needed in the .cpp alone.
class KX_CampaignScore;

// One entry of the hall of fame.
class KX_CampaignScoreSlot : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignScoreSlot")
public:
    // Appended to the tier's name to form the sprite name, so the atlas needs a sprite for each
    // tier with this ending.
    static constexpr const char* kTierSuffix = "Small";

    // Widget references may be unset, as FillData checks each one before using it.
    // LabelWinLossRecord is hidden for raids.
    Platform::Ref<Platform::Label> LabelPartyName, LabelCampaignName, LabelCompletionDate, LabelWinLossRecord;
    Platform::Ref<Platform::SceneObject> WidgetRaidDetails;
    // Written for raids alone. A campaign score leaves their text untouched.
    Platform::Ref<Platform::Label> LabelObjectives, LabelEnemies, LabelPenalties;
    Platform::Ref<Platform::SpriteWidget> SpriteRaidTier;
    Platform::Ref<Platform::Label> LabelTotalFame;
    Platform::Ref<Platform::Table> HeroTable;
    // Matched by index with the score's HeroIds.
    std::vector<Platform::Ref<Platform::SpriteWidget>> HeroImages;
    Platform::Ref<Common::UILocalize> LabelDifficulty;

    void FillData(const KX_CampaignScore& scoreData);

    static auto Fields() {
        using Platform::Field;
        using C = KX_CampaignScoreSlot;
        // A new reference needs an entry here as well as its declaration, or reflection will not
        // know it. The string is the name it is known by, so renaming one affects whatever refers
        // to that name.
        return std::make_tuple(Field("LabelPartyName", &C::LabelPartyName), Field("LabelCampaignName", &C::LabelCampaignName),
                               Field("LabelCompletionDate", &C::LabelCompletionDate), Field("LabelWinLossRecord", &C::LabelWinLossRecord),
                               Field("WidgetRaidDetails", &C::WidgetRaidDetails), Field("LabelObjectives", &C::LabelObjectives),
                               Field("LabelEnemies", &C::LabelEnemies), Field("LabelPenalties", &C::LabelPenalties),
                               Field("SpriteRaidTier", &C::SpriteRaidTier), Field("LabelTotalFame", &C::LabelTotalFame),
                               Field("HeroTable", &C::HeroTable), Field("HeroImages", &C::HeroImages),
                               Field("LabelDifficulty", &C::LabelDifficulty));
    }
};

class KX_ScoreScreenController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_ScoreScreenController")
public:
    // Grows at run time, since LoadPage appends a clone when the records outnumber the slots. The
    // first element is the model for the clones, so it must be set.
    std::vector<Platform::Ref<KX_CampaignScoreSlot>> CampaignSlots;
    std::vector<Platform::Ref<KX_CampaignScoreSlot>> RaidSlots;
    Platform::Ref<Platform::ScrollView> ScrollView;
    // Parents of the two sections' entries. ShowSection keeps one of them active at a time.
    Platform::Ref<Platform::Grid> GridCampaignSlots, GridRaidSlots;
    Platform::Ref<Platform::Label> LabelTitle;
    Platform::Ref<Platform::SceneObject> LeftArrow, RightArrow;

    void Show();
    void Hide();
    void OnPageLeft();
    void OnPageRight();
    // Gives candidate keys, so a returned key does not mean that a record exists.
    static std::vector<std::string> GetHighScoreKeys(bool isRaid);
    void LoadPage();
    void UpdateArrowVisibility();
    void ResetScrollView();
    // 0 stands for the campaigns and 1 for the raids.
    int CurrentSection() const { return _currentSectionIndex; }

    static auto Fields() {
        using Platform::Field;
        using C = KX_ScoreScreenController;
        return std::make_tuple(Field("CampaignSlots", &C::CampaignSlots), Field("RaidSlots", &C::RaidSlots), Field("ScrollView", &C::ScrollView),
                               Field("GridCampaignSlots", &C::GridCampaignSlots), Field("GridRaidSlots", &C::GridRaidSlots),
                               Field("LabelTitle", &C::LabelTitle), Field("LeftArrow", &C::LeftArrow), Field("RightArrow", &C::RightArrow));
    }

protected:
    void Awake() override;

private:
    Platform::Routine CoroutineShow();
    // Does not change _currentSectionIndex, so a caller has to keep the two in step.
    void ShowSection(int index);
    int _currentSectionIndex = 0;
};

} // namespace QRN::KX
