/*
 * Runs the world map's location panel: it fills a small set of rows with the activities of a
 * picked location, shows the details of a clicked one and starts it. A click on a row goes through
 * LocationActivity to MissionSelector::SelectActivity, which remembers the activity and, for a
 * mission that accepts allies, builds the list that the arrow buttons walk. The Begin handler
 * reads that same selection and ally index. The switches between views are coroutines that raise
 * the input blocker at their start and lower it at their end, and the content is filled in before
 * they are started.
 */
#include "frontend/MissionSelector.h"

#include <algorithm>

#include "content/GameFsmVariables.h"
#include "content/KX_GameData.h"
#include "content/KX_MissionModel.h"
#include "engine/KX_Ally.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_LevelLoader.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/FrontendText.h"
#include "frontend/KX_CampaignTask.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "frontend/KX_GalaxyController.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/time/Time.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Localization.h"
#include "ui/MiniViewBase.h"

namespace QRN::KX {

namespace {

constexpr const char* kTooMany = "Too many activities on this location";

KX_Campaign* Campaign() { return KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr; }
KX_CampaignTaskManager* Tasks() {
    KX_Campaign* campaign = Campaign();
    return campaign ? campaign->TaskManager.Get() : nullptr;
}
KX_GalaxyController* Galaxy() { return KX_GalaxyController::IsInitialized() ? KX_GalaxyController::Instance() : nullptr; }
bool IsTutorial() {
    const GameFsmVariables* globals = KX_GameData::GlobalVariables();
    return globals && globals->IsTutorial();
}
// Lets the click through when no game UI exists; only an initialized KX_UI_Game can refuse an
// element.
bool GateAllows(UI_Element element) { return !KX_UI_Game::IsInitialized() || KX_UI_Game::Instance()->CanClickElement(element); }

// A null picture still reaches SetTexture, as null, so the widget is cleared instead of keeping
// its previous art.
void ShowTexture(Platform::TextureWidget* widget, RuntimeTexture* picture) {
    if (!widget) return;
    widget->SetTexture(picture ? picture->Asset() : nullptr);
}
void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}
void SetKey(const Platform::Ref<Common::UILocalizationPacket>& label, const std::string& key) {
    if (label) label->UpdateLocalization(key);
}
void SetLabelAlpha(const Platform::Ref<Common::UILocalizationPacket>& label, float alpha) {
    if (!label) return;
    if (auto* widget = label->Object().GetComponent<Platform::Widget>()) widget->SetAlpha(alpha);
}
float Smoother(float u) { return KX_GalaxyController::Smootherstep(std::clamp(u, 0.0f, 1.0f)); }
// Subtracts in double and narrows only the difference, which keeps short intervals precise after a
// long running time.
float Since(double start) { return static_cast<float>(Platform::Time::TimeSinceStart() - start); }

bool IsTaskModel(const ICampaignActivity* activity) { return dynamic_cast<const KX_CampaignTaskModel*>(activity) != nullptr; }

} // namespace

// ---- LocationActivity ----

void LocationActivity::Awake() {
    if (auto* button = GetComponent<Platform::Button>()) button->onClick.AddOnce(this, [this] { OnActivityClicked(); });
}

void LocationActivity::ShowPicture(ICampaignActivity* activity) {
    ShowTexture(Texture_Art.Get(), activity ? activity->GetImage() : nullptr);
}

// Fills the row before activating it, so old content is not shown. A null mission changes nothing,
// which leaves the row hidden after the Unload that DisplayLocationActivities runs first.
void LocationActivity::LoadMission(KX_MissionModel* mission) {
    if (!mission) return;
    SetKey(Label_Name, mission->NameKey);
    ShowPicture(mission);
    if (Sprite_Type) Sprite_Type->SetSpriteName(_symbol_Mission);
    _activity = mission;
    Object().SetActive(true);
}

// Keeps the task's model, not the task itself; OnDetailsBeginClicked later finds the current task
// again through that model. A null task, or one without a model, leaves the row untouched.
void LocationActivity::LoadTask(KX_CampaignTask* task) {
    KX_CampaignTaskModel* model = task ? task->Model : nullptr;
    if (!model) return;
    if (Sprite_Type) Sprite_Type->SetSpriteName(model->IsAnAllyEncounter() ? _symbol_Tasks_Ally : _symbol_Tasks);
    SetKey(Label_Name, model->NameKey);
    ShowPicture(model);
    _activity = model;
    Object().SetActive(true);
}

void LocationActivity::Unload() {
    _activity = nullptr;
    Object().SetActive(false);
    ShowTexture(Texture_Art.Get(), nullptr);
}

void LocationActivity::OnActivityClicked() {
    if (MissionSelector* panel = SelectionController.Get()) panel->SelectActivity(_activity);
}

// ---- MissionSelector ----

void MissionSelector::Awake() {
    const auto bind = [this](const Platform::Ref<Platform::Button>& button, auto handler) {
        if (button) button->onClick.AddOnce(this, std::move(handler));
    };
    bind(ButtonBegin, [this] { OnDetailsBeginClicked(); });
    bind(ButtonMissionBack, [this] { OnMissionBackClicked(); });
    bind(ButtonLocationBack, [this] { OnLocationBackClicked(); });
    bind(ButtonAllyLeft, [this] { OnAllyLeftClicked(); });
    bind(ButtonAllyRight, [this] { OnAllyRightClicked(); });
}

void MissionSelector::Start() {
    if (KX_GalaxyController* galaxy = Galaxy()) {
        galaxy->SetPlanetSubstitutor(PlanetSubstitutor.Get());
        // The position is read once, here; if the picture is moved later, this class does not tell
        // the galaxy controller again.
        if (TextureLocationImage) galaxy->SetLocationDefaultPosition(TextureLocationImage->GetTransform().Position());
    }
}

// Releases this panel's share of the allies; UpdateEligibleAllies fills the list again when a
// mission that accepts allies is selected.
void MissionSelector::OnEnable() { _eligibleAllies.clear(); }

bool MissionSelector::IsDetailsVisible() const { return MissionParent && MissionParent->ActiveInHierarchy(); }
bool MissionSelector::IsLocationVisible() const { return LocationParent && LocationParent->ActiveInHierarchy(); }

void MissionSelector::SetInputBlocked(bool blocked) { SetActive(InputBlocker, blocked); }

// Prefers the background's parent, so that what hangs beside the background scales along with it.
Platform::SceneObject* MissionSelector::SelectArea() const {
    Platform::SpriteWidget* background = MissionSelectBackground.Get();
    if (!background) return nullptr;
    return background->Object().Parent() ? background->Object().Parent() : background->ObjectPtr();
}

void MissionSelector::SelectLocation(KX_CampaignLocationModel* location) {
    if (!location) return;
    SetKey(LabelLocationName, location->NameKey);
    SetKey(LabelLocationDesc, location->DescriptionKey);
    if (Platform::TextureWidget* picture = TextureLocationImage.Get()) {
        std::shared_ptr<Platform::Sprite> image = location->Image.Asset();
        picture->SetTexture(image ? image->texture : nullptr);
    }
    DisplayLocationActivities(location);
    StartCoroutine(CoroutineShowLocation());
}

// Fills the rows from the front with one running index shared by both loops. With two missions and
// two tasks at this location, rows 0 and 1 get the missions, row 2 gets the first task, and the
// second task meets the limit of 3, logs the error and ends the loop.
void MissionSelector::DisplayLocationActivities(KX_CampaignLocationModel* location) {
    for (const auto& row : LocationActivities)
        if (row) row->Unload();
    size_t index = 0;
    // Yields null for an index beyond the configured rows. Such an activity is still counted, so
    // the limit follows kMaxActivities and not the number of rows in the scene.
    const auto row = [this](size_t i) { return i < LocationActivities.size() ? LocationActivities[i].Get() : nullptr; };
    if (KX_Campaign* campaign = Campaign()) {
        for (KX_MissionModel* mission : campaign->CurrentMissions) {
            if (!mission || mission->Location != location) continue;
            if (index == kMaxActivities) {
                Common::QRNDebug::LogError(kTooMany);
                break;
            }
            if (LocationActivity* r = row(index)) r->LoadMission(mission);
            ++index;
        }
    }
    if (KX_CampaignTaskManager* tasks = Tasks()) {
        for (const auto& task : tasks->CurrentTasks) {
            if (!task || !task->Model || task->Model->Location != location) continue;
            if (index == kMaxActivities) {
                Common::QRNDebug::LogError(kTooMany);
                break;
            }
            if (LocationActivity* r = row(index)) r->LoadTask(task.Get());
            ++index;
        }
    }
    if (Platform::Grid* grid = MissionGrid.Get()) grid->Reposition();
}

void MissionSelector::SelectActivity(ICampaignActivity* activity) {
    KX_AudioExtension::PlayDefaultClickSound();
    _selectedActivity = activity;
    SetKey(LabelDetailsName, activity ? activity->GetNameKey() : std::string());
    SetKey(LabelDetailsDescription, activity ? activity->GetDescriptionKey() : std::string());
    ShowTexture(TextureActivityImage.Get(), activity ? activity->GetImage() : nullptr);
    // All three ally areas are switched off first, and the mission branch then turns on exactly
    // one of them; a task shows none.
    SetActive(AllySelectionParent, false);
    SetActive(WarningNoAlly, false);
    SetActive(WarningAllyRestricted, false);

    if (auto* mission = dynamic_cast<KX_MissionModel*>(activity)) {
        bool chooser = false;
        if (!mission->CanStartWithAllies) {
            SetActive(WarningAllyRestricted, true);
        } else {
            const KX_GameData::AllyList* party = KX_GameData::Allies();
            const bool hasAlly = party && std::any_of(party->begin(), party->end(), [](const auto& a) { return a != nullptr; });
            if (!hasAlly) {
                SetActive(WarningNoAlly, true);
            } else {
                chooser = true;
                SetActive(AllySelectionParent, true);
                // The order matters: SetFirstAllyToShow picks a position in the list that was just
                // filtered, and UpdateAllyContainer draws whatever that position holds.
                UpdateEligibleAllies();
                SetFirstAllyToShow();
                UpdateAllyContainer();
            }
        }
        // Without the chooser _eligibleAllies is not rebuilt and may still hold an earlier
        // mission's allies; index -1 keeps OnDetailsBeginClicked from taking one of them along.
        if (!chooser) _currAllyIndex = -1;
        if (SpriteActivityType) SpriteActivityType->SetSpriteName(LocationActivity::_symbol_Mission);
        SetKey(LabelBeginActivity, "UI_BEGIN_MISSION");
    } else if (auto* task = dynamic_cast<KX_CampaignTaskModel*>(activity)) {
        if (SpriteActivityType)
            SpriteActivityType->SetSpriteName(task->IsAnAllyEncounter() ? LocationActivity::_symbol_Tasks_Ally : LocationActivity::_symbol_Tasks);
        SetKey(LabelBeginActivity, "UI_BEGIN_TASK");
    }
    StartCoroutine(CoroutineShowMission());
}

// Filters a copy of the party list, so the party itself keeps its members. Without a selected
// mission or without a party the result is empty.
void MissionSelector::UpdateEligibleAllies() {
    _eligibleAllies.clear();
    auto* mission = dynamic_cast<KX_MissionModel*>(_selectedActivity);
    if (!mission) return;
    if (const KX_GameData::AllyList* party = KX_GameData::Allies()) _eligibleAllies = *party;
    // Every named entry of the blacklist excludes its ally, wherever it stands in the list.
    for (const KX_AllyModel* banned : mission->BlacklistedAllies) {
        // Without this test a null entry would match allies whose Model() is null and remove them.
        if (!banned) continue;
        std::erase_if(_eligibleAllies, [banned](const auto& ally) { return ally && ally->Model() == banned; });
    }
}

// Preselects the ally with the fewest remaining uses, preferring limited ones to those with
// infinite use. The first non-null entry starts as the pick; a later one replaces it only if it is
// limited and either the pick is infinite or it has strictly fewer uses, so the earlier one wins a
// tie. For infinite, 3 uses, 1 use, 1 use the index goes 0, 1, 2 and stays at 2. A list without a
// real ally leaves -1.
void MissionSelector::SetFirstAllyToShow() {
    _currAllyIndex = -1;
    for (size_t i = 0; i < _eligibleAllies.size(); ++i) {
        const KX_Ally* candidate = _eligibleAllies[i].get();
        if (!candidate) continue;
        if (_currAllyIndex < 0) {
            _currAllyIndex = static_cast<int>(i);
            continue;
        }
        const KX_Ally* pick = _eligibleAllies[static_cast<size_t>(_currAllyIndex)].get();
        if (candidate->HasInfiniteUse()) continue;
        if (pick->HasInfiniteUse() || candidate->UseCount() < pick->UseCount()) _currAllyIndex = static_cast<int>(i);
    }
    if (_eligibleAllies.empty()) _currAllyIndex = -1;
}

// Walks the list as a ring with one extra stop, -1, for no ally. With three entries, left clicks
// from index 0 give -1, 2, 1, 0, and right clicks run the other way. If the list has no real ally
// the click is ignored, without a sound.
void MissionSelector::OnAllyLeftClicked() {
    if (std::none_of(_eligibleAllies.begin(), _eligibleAllies.end(), [](const auto& a) { return a != nullptr; })) return;
    KX_AudioExtension::PlayDefaultClickSound();
    const int last = static_cast<int>(_eligibleAllies.size()) - 1;
    _currAllyIndex = _currAllyIndex < 0 ? last : _currAllyIndex - 1;
    UpdateAllyContainer();
}

void MissionSelector::OnAllyRightClicked() {
    if (std::none_of(_eligibleAllies.begin(), _eligibleAllies.end(), [](const auto& a) { return a != nullptr; })) return;
    KX_AudioExtension::PlayDefaultClickSound();
    const int last = static_cast<int>(_eligibleAllies.size()) - 1;
    _currAllyIndex = _currAllyIndex >= last ? -1 : _currAllyIndex + 1;
    UpdateAllyContainer();
}

void MissionSelector::UpdateAllyContainer() {
    const auto show = [](const auto& widget, bool visible) {
        if (widget) widget->Object().SetActive(visible);
    };
    // An index beyond the end is drawn like -1, which covers a list that was emptied after the
    // index was set.
    if (_currAllyIndex < 0 || _currAllyIndex >= static_cast<int>(_eligibleAllies.size())) {
        show(SpriteNoAlly, true);
        show(SpriteAlly, false);
        show(SpriteAllyBorder, false);
        if (LabelAllyName) LabelAllyName->UpdateText(Platform::Localization::Get("UI_NO_ALLY"));
        return;
    }
    const KX_Ally* ally = _eligibleAllies[static_cast<size_t>(_currAllyIndex)].get();
    if (!ally) return;
    show(SpriteNoAlly, false);
    if (Platform::SpriteWidget* portrait = SpriteAlly.Get()) {
        portrait->Object().SetActive(true);
        std::shared_ptr<Platform::Sprite> image = ally->ImageSmall();
        portrait->SetAtlas(image ? image->atlas : std::string());
        portrait->SetSpriteName(image ? image->name : std::string());
    }
    const KX_AllyModel* model = ally->Model();
    if (Platform::SpriteWidget* border = SpriteAllyBorder.Get()) {
        border->Object().SetActive(true);
        border->SetColor(model && model->IsElite ? Common::MiniViewBase<>::EnemyRed : Common::MiniViewBase<>::MildGrey);
    }
    if (LabelAllyName && model) LabelAllyName->UpdateText(Platform::Localization::Get(model->NameKey));
}

void MissionSelector::OnDetailsBeginClicked() {
    ICampaignActivity* activity = _selectedActivity;
    auto* mission = dynamic_cast<KX_MissionModel*>(activity);
    auto* task = dynamic_cast<KX_CampaignTaskModel*>(activity);
    // A closed gate returns before the sound and before any state changes, so a refused click has
    // no effect here.
    if (mission && !GateAllows(UI_Element::CampaignMissionBegin)) return;
    if (task && !GateAllows(UI_Element::CampaignTaskBegin)) return;
    KX_AudioExtension::PlayDefaultButtonSound(true);
    if (task) {
        // The selection holds only a model, so the task to begin is looked up among the current
        // ones. If none has this model nothing begins, but the panel still closes below.
        if (KX_CampaignTaskManager* tasks = Tasks())
            if (KX_CampaignTask* current = tasks->GetCurrentTaskByModel(task)) current->Begin();
        if (IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::CampaignTaskBegin;
    } else if (mission) {
        if (_currAllyIndex >= 0 && _currAllyIndex < static_cast<int>(_eligibleAllies.size())) {
            const std::shared_ptr<KX_Ally>& ally = _eligibleAllies[static_cast<size_t>(_currAllyIndex)];
            if (ally) {
                // The ally is registered before the level change is requested below. One use is
                // spent here, as the mission begins: 2 uses become 1, while an ally with infinite
                // use keeps its count.
                KX_GameData::AddAllyToMission(ally);
                if (!ally->HasInfiniteUse()) ally->SetUseCount(ally->UseCount() - 1);
            }
        }
        KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
        // The start is recorded only for a raid campaign, in whole seconds; the cast drops the
        // fraction, so 12.9 is stored as 12.
        if (std::shared_ptr<KX_RaidData> raid = KX_GameData::RaidData(); raid && campaign && campaign->IsRaid)
            raid->BeginRaidTime = static_cast<int>(Platform::Time::TimeSinceStart());
        KX_LevelLoader::WorldMapToGame(mission);
        if (IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::CampaignMissionBegin;
    }
    ClearSelection();
    if (KX_PlanetSubstitutor* substitute = PlanetSubstitutor.Get()) substitute->SetDefaultParent();
}

void MissionSelector::OnMissionBackClicked() {
    KX_AudioExtension::PlayDefaultButtonSound(false);
    StartCoroutine(CoroutineHideMission(true));
}

void MissionSelector::OnLocationBackClicked() { StartCoroutine(CoroutineHideLocation()); }

// Starts a closing coroutine only for a view that is active now. The false argument keeps
// CoroutineHideMission from bringing the location view back.
void MissionSelector::ClearSelection() {
    if (IsDetailsVisible()) StartCoroutine(CoroutineHideMission(false));
    if (IsLocationVisible()) StartCoroutine(CoroutineHideLocation());
}

void MissionSelector::UpdateCredits() {
    Platform::Label* label = LabelCurrency.Get();
    if (!label) return;
    const GameFsmVariables* globals = KX_GameData::GlobalVariables();
    const int gold = globals ? globals->PartyGold() : 0;
    const std::string unit = Platform::Localization::Get(gold < 1 ? "UI_CREDIT" : "UI_CREDITS");
    label->SetText(FrontendText::Format("UI_CURRENCY", {std::to_string(gold), unit}));
}

// Puts the panel into its closed state at once, without animation. The index is set to -1 before
// UpdateAllyContainer so that the no-ally state is drawn. The selected activity and the eligible
// list are not cleared.
void MissionSelector::Reset() {
    _currAllyIndex = -1;
    UpdateAllyContainer();
    if (Platform::TweenAlpha* panel = PanelMapLocations.Get())
        if (auto* widget = panel->Object().GetComponent<Platform::Panel>()) widget->SetAlpha(1.0f);
    SetActive(LocationParent, false);
    SetActive(MissionParent, false);
    SetActive(InputBlocker, false);
    ShowTexture(TextureActivityImage.Get(), nullptr);
    for (const auto& row : LocationActivities)
        if (row) row->Unload();
    if (TextureLocationImage) TextureLocationImage->SetTexture(nullptr);
}

void MissionSelector::ResetLocationBackground() {
    for (Platform::TweenPosition* bar : {PanelTweenTop.Get(), PanelTweenBottom.Get()})
        if (bar) {
            // Disabling the tween after the jump to its end keeps it from moving the bar any
            // further.
            bar->ResetToEnd();
            bar->SetEnabled(false);
        }
}

void MissionSelector::UpdateDetails(KX_CampaignLocationModel* model) {
    if (!model) return;
    SetKey(LabelDetailsName, model->NameKey);
    SetKey(LabelDetailsDescription, model->DescriptionKey);
}

// Steps along the selected activity's own list and moves to the other one past either end. With
// two missions and one task, +1 from the second mission gives the task, and so does -1 from the
// first; with no tasks, +1 from the second mission wraps to the first. However far delta
// overshoots, the result is the first or last entry of the next list. Null means that nothing is
// selected or that the selection is no longer current.
ICampaignActivity* MissionSelector::GetNextActivity(int delta) const {
    if (!_selectedActivity) return nullptr;
    std::vector<ICampaignActivity*> missions, tasks;
    if (KX_Campaign* campaign = Campaign())
        for (KX_MissionModel* mission : campaign->CurrentMissions)
            if (mission) missions.push_back(mission);
    if (KX_CampaignTaskManager* manager = Tasks())
        for (const auto& task : manager->CurrentTasks)
            if (task && task->Model) tasks.push_back(task->Model);
    const bool fromTask = IsTaskModel(_selectedActivity);
    const std::vector<ICampaignActivity*>& own = fromTask ? tasks : missions;
    const std::vector<ICampaignActivity*>& other = fromTask ? missions : tasks;
    const auto at = std::find(own.begin(), own.end(), _selectedActivity);
    if (at == own.end()) return nullptr;
    const long long index = static_cast<long long>(at - own.begin()) + delta;
    if (index >= 0 && index < static_cast<long long>(own.size())) return own[static_cast<size_t>(index)];
    // Past either end the sequence goes on in the other list, or wraps within this one.
    const std::vector<ICampaignActivity*>& next = other.empty() ? own : other;
    return index < 0 ? next.back() : next.front();
}

void MissionSelector::OnButtonLeftClicked() { KX_AudioExtension::PlayDefaultClickSound(); }
void MissionSelector::OnButtonRightClicked() { KX_AudioExtension::PlayDefaultClickSound(); }

// ---- view animations ----

Platform::Routine MissionSelector::CoroutineShowLocation() {
    SetInputBlocked(true);
    SetActive(LocationParent, true);
    // The list is shrunk to nothing before the title opens; otherwise it could be seen at its old
    // size while the bar is still animating.
    if (Platform::SceneObject* area = SelectArea()) area->GetTransform().SetLocalScale(glm::vec3(0.0f));
    Platform::Routine title = CoroutineShowLocationTitle();
    co_await std::move(title);
    Platform::Routine select = CoroutineShowLocationSelect();
    co_await std::move(select);
    SetInputBlocked(false);
}

// Opens the title bar in 0.35 seconds and then fades both texts in over 0.2. Progress follows the
// clock and not a frame count, so the length does not depend on the frame rate.
Platform::Routine MissionSelector::CoroutineShowLocationTitle() {
    KX_AudioExtension::PlayGalaxyUISlide();
    SetLabelAlpha(LabelLocationName, 0.0f);
    SetLabelAlpha(LabelLocationDesc, 0.0f);
    Platform::Ref<Platform::SpriteWidget> bar = LocationTitleBackground;
    Platform::SceneObject* parent = bar ? bar->Object().Parent() : nullptr;
    constexpr float kOpen = 0.35f;
    double start = Platform::Time::TimeSinceStart();
    for (float e = Since(start); e < kOpen; e = Since(start)) {
        const float a = Smoother(e / kOpen);
        if (bar && parent) {
            // The four anchor fractions move from 0, 0.5, 0.1, 0.5 to 0, 0, 1, 1, so the bar grows
            // from a short strip at mid-height to the parent's full area. At a = 0.5 they are 0,
            // 0.25, 0.55, 0.75.
            bar->SetAnchor(parent, glm::vec4(0.0f, glm::mix(0.5f, 0.0f, a), glm::mix(0.1f, 1.0f, a), glm::mix(0.5f, 1.0f, a)), glm::ivec4(0));
            bar->GetTransform().SetLocalScale(glm::vec3(a));
        }
        co_await Platform::WaitNextFrame{};
    }
    // The loop stops once the duration has passed, without drawing the end state, so the exact
    // final values are set here.
    if (bar && parent) {
        bar->SetAnchor(parent, 0, 0, 1, 1);
        bar->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    constexpr float kFade = 0.2f;
    start = Platform::Time::TimeSinceStart();
    for (float e = Since(start); e < kFade; e = Since(start)) {
        const float alpha = Smoother(e / kFade);
        SetLabelAlpha(LabelLocationName, alpha);
        SetLabelAlpha(LabelLocationDesc, alpha);
        co_await Platform::WaitNextFrame{};
    }
    SetLabelAlpha(LabelLocationName, 1.0f);
    SetLabelAlpha(LabelLocationDesc, 1.0f);
}

Platform::Routine MissionSelector::CoroutineScaleSelect(glm::vec3 from, glm::vec3 to) {
    KX_AudioExtension::PlayGalaxyUISlide();
    constexpr float kSeconds = 0.25f;
    const double start = Platform::Time::TimeSinceStart();
    for (float e = Since(start); e < kSeconds; e = Since(start)) {
        // The factor 4 is the inverse of kSeconds: at 0.125 seconds the progress is 0.5. If one
        // changes the other has to follow, or the motion finishes early or jumps at the final
        // assignment.
        if (Platform::SceneObject* area = SelectArea()) area->GetTransform().SetLocalScale(glm::mix(from, to, Smoother(4.0f * e)));
        co_await Platform::WaitNextFrame{};
    }
    if (Platform::SceneObject* area = SelectArea()) area->GetTransform().SetLocalScale(to);
}

Platform::Routine MissionSelector::CoroutineShowLocationSelect() {
    // A start scale of 1, 0, 0 gives the list its full width but no height, so it unfolds
    // vertically.
    Platform::Routine scale = CoroutineScaleSelect(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(1.0f));
    co_await std::move(scale);
    KX_GalaxyController* galaxy = Galaxy();
    // Once the view is open the substitute picture hangs under the title bar and follows its
    // closing scale; CoroutineHideLocationTitle hands it back to its default parent.
    if (KX_PlanetSubstitutor* substitute = galaxy ? galaxy->LocationSubstitutor.Get() : nullptr)
        if (LocationTitleBackground) substitute->Object().SetParent(LocationTitleBackground->ObjectPtr(), true);
}

// Closes in the reverse order of opening, the list first and then the title. The zoom away is
// requested only after both have finished, with input still blocked.
Platform::Routine MissionSelector::CoroutineHideLocation() {
    SetInputBlocked(true);
    Platform::Routine select = CoroutineHideLocationSelect();
    co_await std::move(select);
    Platform::Routine title = CoroutineHideLocationTitle();
    co_await std::move(title);
    if (KX_GalaxyController* galaxy = Galaxy()) galaxy->ZoomAwayFromPlanet();
    SetActive(LocationParent, false);
    SetInputBlocked(false);
    _currAllyIndex = -1;
}

Platform::Routine MissionSelector::CoroutineHideLocationSelect() {
    Platform::Routine scale = CoroutineScaleSelect(glm::vec3(1.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    co_await std::move(scale);
}

Platform::Routine MissionSelector::CoroutineHideLocationTitle() {
    constexpr float kFade = 0.2f;
    double start = Platform::Time::TimeSinceStart();
    for (float e = Since(start); e < kFade; e = Since(start)) {
        const float alpha = glm::mix(1.0f, 0.0f, Smoother(e / kFade));
        SetLabelAlpha(LabelLocationName, alpha);
        SetLabelAlpha(LabelLocationDesc, alpha);
        co_await Platform::WaitNextFrame{};
    }
    SetLabelAlpha(LabelLocationName, 0.0f);
    SetLabelAlpha(LabelLocationDesc, 0.0f);
    KX_AudioExtension::PlayGalaxyUISlide();
    Platform::Ref<Platform::SpriteWidget> bar = LocationTitleBackground;
    Platform::SceneObject* parent = bar ? bar->Object().Parent() : nullptr;
    if (bar && parent) bar->SetAnchor(parent, 0, 0, 1, 1);
    constexpr float kClose = 0.3f;
    start = Platform::Time::TimeSinceStart();
    for (float e = Since(start); e < kClose; e = Since(start)) {
        if (bar) bar->GetTransform().SetLocalScale(glm::vec3(glm::mix(1.0f, 0.0f, Smoother(e / kClose))));
        co_await Platform::WaitNextFrame{};
    }
    if (bar && parent) {
        // Leaves the bar as the strip from which the opening animation grows, at zero scale.
        bar->SetAnchor(parent, glm::vec4(0.0f, 0.5f, 0.1f, 0.5f), glm::ivec4(0));
        bar->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    KX_GalaxyController* galaxy = Galaxy();
    if (KX_PlanetSubstitutor* substitute = galaxy ? galaxy->LocationSubstitutor.Get() : nullptr) substitute->SetDefaultParent();
}

// The location view stays active for 0.75 seconds: the bars get 0.25 before the details appear,
// and the details get 0.5 more to fade in before LocationParent is switched off.
Platform::Routine MissionSelector::CoroutineShowMission() {
    SetInputBlocked(true);
    Common::QRNTools::ResetPlayReverse(PanelTweenTop.Get());
    Common::QRNTools::ResetPlayReverse(PanelTweenBottom.Get());
    co_await Platform::WaitSeconds{0.25f};
    SetActive(MissionParent, true);
    Common::QRNTools::ResetPlayForward(PanelDetailsAlpha.Get());
    co_await Platform::WaitSeconds{0.5f};
    SetActive(LocationParent, false);
    SetInputBlocked(false);
}

// With showLocation true the location view returns after 0.25 seconds, while the details stay
// active for another 0.5. With false neither the view nor its bars are touched.
Platform::Routine MissionSelector::CoroutineHideMission(bool showLocation) {
    SetInputBlocked(true);
    Common::QRNTools::ResetPlayReverse(PanelDetailsAlpha.Get());
    co_await Platform::WaitSeconds{0.25f};
    if (showLocation) {
        SetActive(LocationParent, true);
        Common::QRNTools::ResetPlayForward(PanelTweenTop.Get());
        Common::QRNTools::ResetPlayForward(PanelTweenBottom.Get());
    }
    co_await Platform::WaitSeconds{0.5f};
    SetActive(MissionParent, false);
    SetInputBlocked(false);
}

} // namespace QRN::KX
