#pragma once
// What the campaign and raid recaps share: recording the high score of the finished game and the
// dialog that shows the result until the players tap it.

#include <memory>
#include <string>
#include <vector>

#include "content/KX_CampaignScore.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "frontend/KX_PartyOverviewController.h"
#include "frontend/StagedReveal.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_RecapController : public Platform::Component {
public:
    Platform::Ref<Platform::TweenAlpha> MenuAlpha;
    Platform::Ref<Platform::TweenScale> MenuScale;
    Platform::Ref<Platform::SceneObject> InputBlocker;
    Platform::Ref<Platform::Label> LabelNewHighscore;
    Platform::Ref<Platform::Label> LabelTotalFame;
    Platform::Ref<Platform::SpriteWidget> SpriteDarkening;
    // One cell per seat; the table lays the shown ones out.
    std::vector<Platform::Ref<KX_PartyOverviewManager>> HeroPortraits;
    Platform::Ref<Platform::Table> TableHeroes;

    // Records the finished game's score under "<campaign id>_<difficulty name>" when it matches or
    // beats the stored one (a tie rewrites the stored record).
    void CompileStats();
    // Shows the dialog; ends when the players have closed it.
    Platform::Routine CoroutineShowRecap();
    // Fills the dialog and shows it.
    void Show();
    // Bound to the dialog: fades it out, then closes it.
    void OnDialogClicked();
    // The label shows the title's text; its first child label, when there is one, the amount.
    static void SetLabelAmount(Platform::Label* label, const std::string& titleKey, int amount);

    bool IsWindowOpen() const { return _isWindowOpen; }
    bool IsHiding() const { return _isHiding; }
    bool IsNewHighscore() const { return _isNewHighscore; }
    bool IsEqualHighscore() const { return _isEqualHighscore; }
    const KX_CampaignScore* Score() const { return _campaignScore.get(); }

    template <class C>
    static auto CommonFields() {
        using Platform::Field;
        return std::make_tuple(Field("MenuAlpha", &C::MenuAlpha), Field("MenuScale", &C::MenuScale), Field("InputBlocker", &C::InputBlocker),
                               Field("LabelNewHighscore", &C::LabelNewHighscore), Field("LabelTotalFame", &C::LabelTotalFame),
                               Field("SpriteDarkening", &C::SpriteDarkening), Field("HeroPortraits", &C::HeroPortraits),
                               Field("TableHeroes", &C::TableHeroes));
    }

protected:
    explicit KX_RecapController(bool isRaid) : _isRaid(isRaid) {}
    // Fills the rows of this kind of recap and appends them to the reveal in their order (the
    // high-score line is filled already).
    virtual void FillRows(const KX_CampaignScore& score, std::vector<Platform::Ref<Platform::SceneObject>>& reveal) = 0;
    // The pause after each revealed element.
    virtual float RowDelay() const = 0;
    // The high-score line when the score is neither new nor tied.
    virtual std::string OtherScoreLine(const KX_CampaignScore& score) const = 0;
    static std::string Text(const std::string& key);
    static std::string Format(const std::string& key, const std::vector<std::string>& args);

    std::unique_ptr<KX_CampaignScore> _campaignScore;
    bool _isWindowOpen = false;
    bool _isNewHighscore = false;
    bool _isEqualHighscore = false;

private:
    Platform::Routine CoroutineHideDialog();
    bool _isRaid;
    bool _isHiding = false;
    Platform::RoutineHandle _reveal;
};

} // namespace QRN::KX
