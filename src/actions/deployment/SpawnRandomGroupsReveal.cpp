// The reveal of a randomly deployed group: the roulette of enemy icons at the spawn point, the
// flight of the group's view into the enemy tracker, and the deployment message.

#include <algorithm>

#include "actions/RouletteFlag.h"
#include "actions/deployment/SpawnRandomGroups.h"
#include "content/KX_UserCollectionManager.h"
#include "framework/CameraController.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_EnemyMiniView.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/Layers.h"
#include "platform/object/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/MessagePopup.h"

namespace QRN::KX::Actions {
namespace {
constexpr float kWaitWithoutMove = 0.25f;
constexpr float kCameraMoveSeconds = 0.95f;
constexpr float kWaitAfterMove = 0.75f;
constexpr float kSwapInterval = 0.08f;
constexpr int kSwaps = 10;
constexpr float kPauseAfterRevealSound = 0.2f;
constexpr float kPauseAtSpawnPoint = 0.7f;
constexpr float kFlightSeconds = 0.6f;

// The hub's roulette flag and the sequence's own objects: cleared and removed however the
// sequence ends (its last step, a stop, its machine's object switched off or destroyed).
struct RouletteScope {
    RouletteFlag flag;
    Platform::Ref<Platform::SceneObject> roulette;
    Platform::Ref<Platform::SceneObject> startTarget;
    Platform::Ref<Platform::SceneObject> tempView;

    explicit RouletteScope(KX_UI_Game* ui) : flag(ui) {}
    RouletteScope(const RouletteScope&) = delete;
    RouletteScope& operator=(const RouletteScope&) = delete;
    ~RouletteScope() { End(); }
    void End() {
        for (auto* object : {&roulette, &startTarget, &tempView}) {
            if (Platform::SceneObject* o = object->Get()) Platform::Destroy(o);
            object->Reset();
        }
        flag.Clear();
    }
};

KX_EnemyMenu* Tracker() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->EnemyMenu.Get() : nullptr;
}

// The spawn point as the board camera sees it, placed in the interface camera's space.
glm::vec3 InterfacePointOf(glm::vec3 world, const Platform::SceneObject& interfaceObject) {
    Platform::Camera* board = Platform::Camera::Main();
    Platform::InterfaceCamera* ui = Platform::InterfaceCamera::FindCameraForLayer(interfaceObject.Layer());
    if (!board || !ui) return interfaceObject.GetTransform().Position();
    return ui->ViewportToWorld(board->WorldToViewportPoint(world));
}

} // namespace

Platform::Routine SpawnRandomGroups::RouletteAnimation(Platform::Ref<KX_EnemyGroup> chosenGroup) {
    RouletteScope scope(KX_UI_Game::Existing());
    KX_EnemyGroup* group = chosenGroup.Get();
    if (!group) co_return;
    Platform::Ref<KX_EnemySpawnPoint> point = group->SpawnPoint;
    const glm::vec3 position = point ? point->Object().GetTransform().Position() : glm::vec3(0.0f);

    // 1. The camera goes to the spawn point unless it is there already.
    float wait = kWaitWithoutMove;
    Platform::Transform* focus = Common::CameraController::FocalPoint();
    if (FocusCamera && focus && focus->Position() != position) {
        Common::CameraController::MoveCameraTo(position, kCameraMoveSeconds, 1.0f);
        wait = kWaitAfterMove;
    }
    co_await Platform::WaitSeconds{wait};
    if (!chosenGroup) co_return;

    // 2. One icon per enemy type among the groups the draw chose from.
    std::vector<std::shared_ptr<Platform::Sprite>> icons;
    for (int id : _eligibleEnemyGroupIds) {
        const KX_EnemyGroupModel* model = KX_UserCollectionManager::GetEnemyGroup(id, false);
        std::shared_ptr<Platform::Sprite> icon = model && model->EnemyType ? model->EnemyType->Icon.Asset() : nullptr;
        if (icon && std::find(icons.begin(), icons.end(), icon) == icons.end()) icons.push_back(icon);
    }

    // 3. The spinning icon at the spawn point, facing the camera.
    Platform::SceneObject* roulette = Platform::SceneObject::Create("RouletteTemp", point ? &point->Object() : nullptr);
    scope.roulette.Reset(roulette);
    roulette->GetTransform().SetPosition(position);
    roulette->GetTransform().SetEulerAngles(Common::CameraController::TokenFaceCamera(&roulette->GetTransform(), true));
    if (const int layer = Platform::Layers::NameToLayer("Nodes"); layer >= 0) roulette->SetLayer(layer);
    Platform::Ref<Platform::SpriteRenderer> enemyIcon(roulette->AddComponent<Platform::SpriteRenderer>());
    enemyIcon->SetSortingLayerName("Enemies");

    // 4.-7. Ten swaps about 0.08 s apart; the tenth shows the drawn group's icon.
    if (icons.size() > 1) {
        Common::QRNTools::Randomize(icons);
        int swapCount = kSwaps;
        size_t i = 0;
        float timeValue = 0.0f;
        while (swapCount > 0) {
            timeValue += Platform::Time::DeltaTime();
            if (timeValue >= kSwapInterval) {
                --swapCount;
                timeValue = 0.0f;
                if (enemyIcon) enemyIcon->SetSprite(swapCount <= 0 ? group->Icon() : icons[i++]);
                KX_AudioExtension::PlayRouletteSound();
                if (i >= icons.size()) i = 0;
            }
            co_await Platform::WaitNextFrame{};
            if (!chosenGroup) co_return;
        }
    } else if (enemyIcon) {
        enemyIcon->SetSprite(group->Icon());
    }
    group->PlayRevealSound();
    co_await Platform::WaitSeconds{kPauseAfterRevealSound};
    if (!chosenGroup) co_return;

    // 8. The icon goes; its object stays until the flight has ended.
    if (enemyIcon) Platform::Destroy(enemyIcon.Get());

    // 9.-10. A copy of the group's tracker view at the spawn point, in interface space.
    KX_EnemyMenu* tracker = Tracker();
    Platform::SceneObject* viewTemplate = tracker ? tracker->GetMiniviewTemplate() : nullptr;
    Platform::Ref<KX_EnemyMiniView> tempView;
    if (tracker && viewTemplate) {
        const glm::vec3 start = InterfacePointOf(position, tracker->Object());
        Platform::SceneObject* startTarget = Platform::SceneObject::Create("StartTarget");
        startTarget->GetTransform().SetPosition(start);
        scope.startTarget.Reset(startTarget);
        Platform::InstantiateOptions options;
        options.parent = &tracker->Object();
        options.position = start;
        Platform::SceneObject* copy = Platform::Templates::Clone(*viewTemplate, options);
        scope.tempView.Reset(copy);
        if (copy) {
            copy->SetActive(true);
            tempView.Reset(copy->GetComponent<KX_EnemyMiniView>());
            if (tempView) tempView->SetModel(group);
        }
    }

    // 11. A group whose colour may change takes the first free one; with none free it keeps its own.
    if (_availableColors.Prepare(group) && tempView) tempView->UpdateRankColor();
    co_await Platform::WaitSeconds{kPauseAtSpawnPoint};
    if (!chosenGroup) co_return;

    // 12. The group joins the tracker, transparent, and the copy flies onto its new view.
    group->AddToTracker(true);
    tracker = Tracker();
    if (tracker && tracker->ScrollView) tracker->ScrollView->SetEnabled(false);
    KX_EnemyMiniView* newView = tracker ? tracker->GetMiniView(group) : nullptr;
    if (tempView && scope.startTarget && newView) {
        Platform::TweenTransform* flight =
            Platform::TweenTransform::Begin(&tempView->Object(), kFlightSeconds, scope.startTarget.Get(), &newView->Object());
        flight->SetMethod(Platform::TweenMethod::EaseInOut);
        KX_AudioExtension::PlayMiniviewTranslation();
        co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(flight), false);
        if (!chosenGroup) co_return;
    } else {
        KX_AudioExtension::PlayMiniviewTranslation();
    }

    // 13. The view shows for real; taps are taken again.
    scope.End();
    if (tracker = Tracker(); tracker) {
        if (KX_EnemyMiniView* view = tracker->GetMiniView(group); view && view->Image) view->Image->SetAlpha(1.0f);
    }
    StartCoroutine(RandomIconVisibility(true));

    // 14. The deployment message, as a colour choice when a colour can be picked.
    const Common::PopupOptions placement(false, Common::PopupOptions::PopupCenterOn::Top, glm::vec3(1.0f), nullptr);
    Common::MessagePopup* dialog = Dialog();
    if (dialog && !_availableColors.Empty()) {
        dialog->ShowColorPickMessage(_currentMessage, placement, _availableColors.Colors(), _guard.Guard([this] { OnProgress(); }),
                                     _guard.Guard([this](int index) { UpdateEnemyGroupColor(index); }));
        UpdateEnemyGroupColor(0);
    } else {
        ShowNormal(placement);
    }
    // 15.
    _eligibleEnemyGroupIds.clear();
}

Platform::Routine SpawnRandomGroups::RandomIconVisibility(bool show) {
    KX_EnemyMenu* tracker = Tracker();
    Platform::Ref<Platform::TweenScale> tween = tracker ? tracker->TweenRandomIcon : Platform::Ref<Platform::TweenScale>();
    if (!tween || tween->Object().ActiveSelf() == show) co_return;
    tween->Object().SetActive(true);
    co_await Common::QRNTools::CoroutinePlay(Platform::Ref<Platform::Tween>(tween.Get()), show);
    if (tween) tween->Object().SetActive(show);
}

void SpawnRandomGroups::UpdateEnemyGroupColor(int index) { _availableColors.Pick(index); }

} // namespace QRN::KX::Actions
