/*
 * Declares the two scene components of the panel and the state they run on. Each LocationActivity
 * row keeps the activity loaded into it and reports a click to the MissionSelector it refers to;
 * the selector fills the rows, remembers the chosen activity and plays the view coroutines. The
 * public references are listed by name in Fields, while the selection, the eligible allies and the
 * ally index are private run-time state outside that list.
 */
#pragma once
// The location panel of the world map: the location view with one row per activity offered there
// (the campaign's current missions first, then the tasks), the details view of a chosen activity
// with the ally chooser for a mission and Begin, and the party's credit line.

#include <memory>
#include <vector>

#include "content/ICampaignActivity.h"
#include "content/KX_CampaignLocationModel.h"
#include "frontend/KX_PlanetSubstitutor.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"
#include "ui/UILocalizationPacket.h"

namespace QRN::KX {

class KX_Ally;
class KX_CampaignTask;
class KX_MissionModel;
class MissionSelector;

// One activity row of the location view.
class LocationActivity : public Platform::Component {
    // A row is reused: Unload hides it, and LoadMission or LoadTask shows it again with new
    // content.
    PLATFORM_TYPE_NAME("QRN.KX.LocationActivity")
public:
    static constexpr const char* _symbol_Mission = "Mission_symbol_story";
    static constexpr const char* _symbol_Tasks = "Mission_symbol_coms";
    static constexpr const char* _symbol_Tasks_Ally = "Mission_symbol_coms_ally";

    Platform::Ref<Platform::TextureWidget> Texture_Art;
    Platform::Ref<Platform::SpriteWidget> Sprite_Type;
    Platform::Ref<Common::UILocalizationPacket> Label_Name;
    // The way back to the panel for clicks; while it is unset, a click on the row does nothing.
    Platform::Ref<MissionSelector> SelectionController;

    // Story and side missions alike show the story icon.
    void LoadMission(KX_MissionModel* mission);
    void LoadTask(KX_CampaignTask* task);
    void Unload();
    // Null until something is loaded, and again after Unload.
    ICampaignActivity* GetActivity() const { return _activity; }
    // Bound to the row's button.
    void OnActivityClicked();

    // Pairs each reference with its name as a string. _activity is not among them, since the load
    // methods and Unload set it.
    static auto Fields() {
        using Platform::Field;
        using R = LocationActivity;
        return std::make_tuple(Field("Texture_Art", &R::Texture_Art), Field("Sprite_Type", &R::Sprite_Type), Field("Label_Name", &R::Label_Name),
                               Field("SelectionController", &R::SelectionController));
    }

protected:
    void Awake() override;

private:
    void ShowPicture(ICampaignActivity* activity);
    // Not owned: a plain pointer to a mission or task model, which has to stay alive as long as
    // the row holds it.
    ICampaignActivity* _activity = nullptr;
};

class MissionSelector : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.MissionSelector")
public:
    // Limit for the missions and tasks of one location together, separate from the size of
    // LocationActivities.
    static constexpr int kMaxActivities = 3;

    Platform::Ref<Platform::SceneObject> LocationParent;
    // Both views can be active at once during a transition, so one being visible does not mean
    // that the other is hidden.
    Platform::Ref<Platform::SceneObject> MissionParent;
    Platform::Ref<Platform::SceneObject> InputBlocker;
    // Its world position is where the zoom's substitute picture lands.
    Platform::Ref<Platform::TextureWidget> TextureLocationImage;
    Platform::Ref<Platform::TextureWidget> TextureActivityImage;
    Platform::Ref<Platform::SpriteWidget> SpriteActivityType;
    Platform::Ref<Common::UILocalizationPacket> LabelLocationName, LabelLocationDesc, LabelDetailsName, LabelDetailsDescription,
        LabelBeginActivity;
    Platform::Ref<Platform::Label> LabelCurrency;
    // Filled from the front; an unset entry is passed over, and the activity meant for it is not
    // shown.
    std::vector<Platform::Ref<LocationActivity>> LocationActivities;
    Platform::Ref<Platform::Grid> MissionGrid;
    Platform::Ref<Platform::SpriteWidget> LocationTitleBackground;
    // Its parent object is the one scaled in and out.
    Platform::Ref<Platform::SpriteWidget> MissionSelectBackground;
    Platform::Ref<Platform::TweenAlpha> PanelMapLocations;
    // Played in reverse when the details open and forward when the location view returns.
    Platform::Ref<Platform::TweenPosition> PanelTweenTop, PanelTweenBottom;
    Platform::Ref<Platform::TweenAlpha> PanelDetailsAlpha;
    Platform::Ref<Platform::SceneObject> AllySelectionParent, WarningNoAlly, WarningAllyRestricted;
    Platform::Ref<Platform::SpriteWidget> SpriteNoAlly, SpriteAlly, SpriteAllyBorder;
    Platform::Ref<Common::UILocalizationPacket> LabelAllyName;
    Platform::Ref<KX_PlanetSubstitutor> PlanetSubstitutor;
    // The scene's controls, bound to their handlers when the panel is created.
    Platform::Ref<Platform::Button> ButtonBegin, ButtonMissionBack, ButtonLocationBack, ButtonAllyLeft, ButtonAllyRight;

    void SelectLocation(KX_CampaignLocationModel* location);
    void DisplayLocationActivities(KX_CampaignLocationModel* location);
    void SelectActivity(ICampaignActivity* activity);
    void UpdateEligibleAllies();
    void SetFirstAllyToShow();
    void UpdateAllyContainer();
    void OnAllyLeftClicked();
    void OnAllyRightClicked();
    void OnDetailsBeginClicked();
    void OnMissionBackClicked();
    void OnLocationBackClicked();
    void ClearSelection();
    bool IsDetailsVisible() const;
    bool IsLocationVisible() const;
    // The credit line: "UI_CURRENCY" with the party's gold and its unit.
    void UpdateCredits();
    void Reset();
    // The location view's bars in place.
    void ResetLocationBackground();
    // Replaces the name and description in the details view with those of a location; the selected
    // activity and its picture stay as they were.
    void UpdateDetails(KX_CampaignLocationModel* model);
    // Across all locations: the current missions, then the current tasks' models.
    ICampaignActivity* GetNextActivity(int delta) const;
    void OnButtonLeftClicked();
    void OnButtonRightClicked();
    void SelectNextDestination(int /*delta*/) {}
    static std::string GetDestinationTypeKey(const void* /*model*/) { return "UI_UNKNOWN"; }

    // These run over several frames and have to be started with StartCoroutine or awaited by
    // another routine. The two location routines await their Title and Select counterparts as
    // parts.
    Platform::Routine CoroutineShowLocation();
    Platform::Routine CoroutineHideLocation();
    Platform::Routine CoroutineShowLocationTitle();
    Platform::Routine CoroutineHideLocationTitle();
    Platform::Routine CoroutineShowLocationSelect();
    Platform::Routine CoroutineHideLocationSelect();
    Platform::Routine CoroutineShowMission();
    Platform::Routine CoroutineHideMission(bool showLocation);

    ICampaignActivity* SelectedActivity() const { return _selectedActivity; }
    int CurrentAllyIndex() const { return _currAllyIndex; }
    // May contain null entries taken over from the party list, so test each pointer before use.
    const std::vector<std::shared_ptr<KX_Ally>>& EligibleAllies() const { return _eligibleAllies; }

    // The strings match the member names; a reference added to the class needs its own entry here
    // to become part of the tuple.
    static auto Fields() {
        using Platform::Field;
        using M = MissionSelector;
        return std::make_tuple(
            Field("LocationParent", &M::LocationParent), Field("MissionParent", &M::MissionParent), Field("InputBlocker", &M::InputBlocker),
            Field("TextureLocationImage", &M::TextureLocationImage), Field("TextureActivityImage", &M::TextureActivityImage),
            Field("SpriteActivityType", &M::SpriteActivityType), Field("LabelLocationName", &M::LabelLocationName),
            Field("LabelLocationDesc", &M::LabelLocationDesc), Field("LabelDetailsName", &M::LabelDetailsName),
            Field("LabelDetailsDescription", &M::LabelDetailsDescription), Field("LabelBeginActivity", &M::LabelBeginActivity),
            Field("LabelCurrency", &M::LabelCurrency), Field("LocationActivities", &M::LocationActivities),
            Field("MissionGrid", &M::MissionGrid), Field("LocationTitleBackground", &M::LocationTitleBackground),
            Field("MissionSelectBackground", &M::MissionSelectBackground), Field("PanelMapLocations", &M::PanelMapLocations),
            Field("PanelTweenTop", &M::PanelTweenTop), Field("PanelTweenBottom", &M::PanelTweenBottom),
            Field("PanelDetailsAlpha", &M::PanelDetailsAlpha), Field("AllySelectionParent", &M::AllySelectionParent),
            Field("WarningNoAlly", &M::WarningNoAlly), Field("WarningAllyRestricted", &M::WarningAllyRestricted),
            Field("SpriteNoAlly", &M::SpriteNoAlly), Field("SpriteAlly", &M::SpriteAlly), Field("SpriteAllyBorder", &M::SpriteAllyBorder),
            Field("LabelAllyName", &M::LabelAllyName), Field("PlanetSubstitutor", &M::PlanetSubstitutor),
            Field("ButtonBegin", &M::ButtonBegin), Field("ButtonMissionBack", &M::ButtonMissionBack),
            Field("ButtonLocationBack", &M::ButtonLocationBack), Field("ButtonAllyLeft", &M::ButtonAllyLeft),
            Field("ButtonAllyRight", &M::ButtonAllyRight));
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    Platform::SceneObject* SelectArea() const;
    // Both scales are taken by value, which the coroutine needs: it still reads them after the
    // caller's temporaries are gone.
    Platform::Routine CoroutineScaleSelect(glm::vec3 from, glm::vec3 to);
    void SetInputBlocked(bool blocked);

    // Shares the ally objects with the party list, so a use spent through this list counts there
    // too.
    std::vector<std::shared_ptr<KX_Ally>> _eligibleAllies;
    // Not owned. It is kept after the views close, until SelectActivity sets the next one.
    ICampaignActivity* _selectedActivity = nullptr;
    // Position in _eligibleAllies, or -1 for no ally. The list can be cleared while the index
    // stays, so the range has to be checked before it is used, as UpdateAllyContainer and
    // OnDetailsBeginClicked do.
    int _currAllyIndex = -1;
};

} // namespace QRN::KX
