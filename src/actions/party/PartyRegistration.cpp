/*
 * Gathers the party-related script actions into one RegisterActions call, so the party, hero,
 * ally, item and survivor headers meet here and nowhere else in this function. An action class
 * left out of the template list is not registered by this call.
 */
#include "actions/ScriptActions.h"
#include "actions/party/AddRandomAlly.h"
#include "actions/party/AllyActions.h"
#include "actions/party/HeroActions.h"
#include "actions/party/ItemActions.h"
#include "actions/party/SurvivorActions.h"

namespace QRN::KX::Actions {

void RegisterPartyActions() {
    RegisterActions<PerformOnPlayerBase, DefeatHero, HealHero, GiveExtraActivation, ResetHeroes, CheckHero, CheckHeroStatus, CheckSkill,
                    StoreRandomHero, StoreFilteredHero, GetAutomaticExtraActivationIndex, AddAlly, DefeatAlly, CheckAlly, AddItemToInventory,
                    RemoveItemFromInventory, IsItemInInventory, ChooseItemInInventory, GetRandomSurvivor, GetMultipleSurvivors,
                    SetSurvivorAvailability, GetSurvivorDialogue, AddRandomAlly>();
}

} // namespace QRN::KX::Actions
