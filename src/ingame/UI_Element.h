#pragma once
// The gated interface elements: each names a control that asks the hub's click gate.

namespace QRN::KX {

enum class UI_Element : int {
    Invalid = 0,
    HeroActivation = 1,
    AllyActivation = 2,
    Medpacks = 10,
    Enemy = 20,
    EnemyInfoButton = 21,
    EnemyInfoDialogClose = 22,
    ActivationEnemyInstructions = 31,
    ActivationBonus = 32,
    ActivationSurgePriority = 33,
    ActivationFinish = 34,
    ActivationInfo = 35,
    ActivationPause = 36,
    ActivationResume = 37,
    StoreOpen = 41,
    StoreClose = 42,
    Skills = 50,
    Inventory = 51,
    Log = 52,
    TrainingInventoryLogFullscreenClose = 53,
    InGameMenu = 60,
    CampaignLocation = 70,
    CampaignMissionBegin = 71,
    CampaignTaskBegin = 72,
    RuleButton = 80,
};

} // namespace QRN::KX
