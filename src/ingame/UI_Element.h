/*
 * Gives the gated controls fixed integer identities and registers a text name for each through
 * PLATFORM_ENUM_NAMES. The enum and the name table are separate lists that hold the same members,
 * so adding, renaming or removing a member means editing both.
 */
#pragma once
// The gated interface elements: each names a control that asks the hub's click gate.

#include "platform/system/EnumNames.h"

namespace QRN::KX {

// Each value is written out, so inserting a member does not shift the others. The sequence has
// gaps: 3 to 9 and 23 to 30, for example, belong to no member, so finding that an integer lies
// between 0 and 80 does not prove that it names a control.
enum class UI_Element : int {
    // Zero, so a value-initialised UI_Element is Invalid and not a real control.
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

// Beside the enum: every field of this kind, wherever it is read, checks its members.
PLATFORM_ENUM_NAMES(UI_Element, {UI_Element::Invalid, "Invalid"}, {UI_Element::HeroActivation, "HeroActivation"},
                    {UI_Element::AllyActivation, "AllyActivation"}, {UI_Element::Medpacks, "Medpacks"}, {UI_Element::Enemy, "Enemy"},
                    {UI_Element::EnemyInfoButton, "EnemyInfoButton"}, {UI_Element::EnemyInfoDialogClose, "EnemyInfoDialogClose"},
                    {UI_Element::ActivationEnemyInstructions, "ActivationEnemyInstructions"}, {UI_Element::ActivationBonus, "ActivationBonus"},
                    {UI_Element::ActivationSurgePriority, "ActivationSurgePriority"}, {UI_Element::ActivationFinish, "ActivationFinish"},
                    {UI_Element::ActivationInfo, "ActivationInfo"}, {UI_Element::ActivationPause, "ActivationPause"},
                    {UI_Element::ActivationResume, "ActivationResume"}, {UI_Element::StoreOpen, "StoreOpen"},
                    {UI_Element::StoreClose, "StoreClose"}, {UI_Element::Skills, "Skills"}, {UI_Element::Inventory, "Inventory"},
                    {UI_Element::Log, "Log"}, {UI_Element::TrainingInventoryLogFullscreenClose, "TrainingInventoryLogFullscreenClose"},
                    {UI_Element::InGameMenu, "InGameMenu"}, {UI_Element::CampaignLocation, "CampaignLocation"},
                    {UI_Element::CampaignMissionBegin, "CampaignMissionBegin"}, {UI_Element::CampaignTaskBegin, "CampaignTaskBegin"},
                    {UI_Element::RuleButton, "RuleButton"})

} // namespace QRN::KX
