#pragma once
// The log page: the heroes, the party name, the fame with its title (campaign) or medal tier
// (raid) and the table of fame ranges, the running mission's threat level, the current objective,
// and the mission or campaign log grouped by round or by intermission, switched by two tabs.

#include <vector>

#include "content/Fame.h"
#include "ingame/KX_HeroMiniView.h"
#include "ingame/KX_PageControllerBase.h"
#include "platform/base/Delegate.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/InfiniteListPopulator.h"
#include "ui/UILocalizationPacket.h"

namespace QRN::KX {

// One row of a fame table: a title or tier and the fame range it covers.
class KX_FameRangeInfo : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_FameRangeInfo")
public:
    Fame FameType = Fame::None;
    Platform::Ref<Platform::Label> FameTitle;
    Platform::Ref<Platform::Label> FameRange;

    void SetFameRange();
    void Clear();

    static auto Fields() {
        using F = KX_FameRangeInfo;
        using Platform::Field;
        return std::make_tuple(Field("FameType", &F::FameType), Field("FameTitle", &F::FameTitle), Field("FameRange", &F::FameRange));
    }
};

// A tappable row that reports itself.
class KX_LogSlot : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_LogSlot")
public:
    using ClickedDelegate = Platform::Delegate<KX_LogSlot* /*slot*/>;
    Platform::Ref<Platform::SpriteWidget> SpriteHighlight;
    Platform::Ref<Platform::Label> LabelTitle;
    ClickedDelegate Clicked;

    void OnClicked() {
        if (Clicked.HasListeners()) Clicked.Invoke(this);
    }

    static auto Fields() {
        using S = KX_LogSlot;
        using Platform::Field;
        return std::make_tuple(Field("SpriteHighlight", &S::SpriteHighlight), Field("LabelTitle", &S::LabelTitle));
    }

protected:
    void Awake() override;
};

class KX_LogPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_LogPageController")
public:
    Platform::Ref<Platform::Label> LabelFameLevel, LabelFameTitle, LabelPartyName;
    Platform::Ref<Platform::Grid> HeroGrid;
    std::vector<Platform::Ref<KX_HeroMiniView>> HeroMiniViews;
    // The campaign's fame table (at least six rows) and the raid's tier table.
    std::vector<Platform::Ref<KX_FameRangeInfo>> FameRange;
    std::vector<Platform::Ref<KX_FameRangeInfo>> TierRange;
    Platform::Ref<Platform::SpriteWidget> SpriteFameInfoBG;
    Platform::Ref<Platform::Label> LabelFameInfoTitle, LabelFameInfoDescription;
    Platform::Ref<Common::InfiniteListPopulator> MessageScrollList;
    Platform::Ref<Platform::Label> LabelNoMessages;
    // The current objective as the scripts last gave it; the game log's objective insert reads it.
    Platform::Ref<Common::UILocalizationPacket> LabelCurrentObjective;
    Platform::Ref<Common::UILocalizationPacket> LabelCurrentLogRoundTitle;
    Platform::Ref<Platform::Label> LabelCurrentLogRound, LabelThreatLevel;
    Platform::Ref<Platform::Widget> TabMissionLog, TabCampaignLog;
    // The page shows the mission's log (in a mission) or the campaign's.
    bool IsMissionLog = true;

    void Show(bool tween) override;
    void SyncWithGroup() override;
    void OnButtonCloseClicked() override;
    void OnMissionLogToggleClicked();
    void OnCampaignLogToggleClicked();
    void OnTimestampVisible(int timestamp);

    // Shown as given (already localized).
    void UpdateObjectiveText(const std::string& objective) {
        if (LabelCurrentObjective) LabelCurrentObjective->UpdateText(objective);
    }
    // What the objective label shows; "" without it.
    std::string CurrentObjectiveText() const {
        const Platform::Label* label = LabelCurrentObjective ? LabelCurrentObjective->GetComponent<Platform::Label>() : nullptr;
        return label ? label->Text() : std::string();
    }
    // The round (mission scene) or completed missions (world map) the log title counts.
    static std::string GetCurrentLogRoundValue();

    static auto Fields() {
        using P = KX_LogPageController;
        using Platform::Field;
        return std::tuple_cat(
            KX_PageControllerBase::Fields(),
            std::make_tuple(Field("LabelCurrentObjective", &P::LabelCurrentObjective), Field("LabelFameLevel", &P::LabelFameLevel),
                            Field("LabelFameTitle", &P::LabelFameTitle), Field("LabelPartyName", &P::LabelPartyName), Field("HeroGrid", &P::HeroGrid),
                            Field("HeroMiniViews", &P::HeroMiniViews), Field("FameRange", &P::FameRange), Field("TierRange", &P::TierRange),
                            Field("SpriteFameInfoBG", &P::SpriteFameInfoBG), Field("LabelFameInfoTitle", &P::LabelFameInfoTitle),
                            Field("LabelFameInfoDescription", &P::LabelFameInfoDescription), Field("MessageScrollList", &P::MessageScrollList),
                            Field("LabelNoMessages", &P::LabelNoMessages), Field("LabelCurrentLogRoundTitle", &P::LabelCurrentLogRoundTitle),
                            Field("LabelCurrentLogRound", &P::LabelCurrentLogRound), Field("LabelThreatLevel", &P::LabelThreatLevel),
                            Field("TabMissionLog", &P::TabMissionLog), Field("TabCampaignLog", &P::TabCampaignLog)));
    }

protected:
    void Awake() override;
    bool IsLogPage() const override { return true; }
    bool RecordsTutorialClose() const override { return true; }

private:
    void UpdateLogTabVisuals();
    void UpdateThreatLevel();
    void LoadMessages();
};

} // namespace QRN::KX
