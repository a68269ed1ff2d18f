#include "ingame/KX_SkillsPageController.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "engine/KX_Player.h"

namespace QRN::KX {

namespace {

KX_Player* Seat(int index) {
    KX_GameData::PlayerList* players = KX_GameData::Players();
    if (!players || index < 0 || index >= static_cast<int>(players->size())) return nullptr;
    return (*players)[static_cast<size_t>(index)].get();
}

} // namespace

const std::vector<KX_SkillModel*>& KX_SkillsPageController::CurrentSkills(int heroIndex) const {
    static const std::vector<KX_SkillModel*> kNone;
    return heroIndex >= 0 && heroIndex < kSeats ? _currentSkills[static_cast<size_t>(heroIndex)] : kNone;
}

void KX_SkillsPageController::LoadSkills(int heroIndex) {
    if (heroIndex < 0 || heroIndex >= kSeats) return;
    auto& skills = _currentSkills[static_cast<size_t>(heroIndex)];
    skills.clear();
    KX_Player* player = Seat(heroIndex);
    KX_HeroModel* hero = player && player->Hero ? player->Hero->Model() : nullptr;
    if (!hero || !player->EquippedSkills) return;
    for (int id : *player->EquippedSkills)
        for (KX_SkillModel* skill : hero->Skills)
            if (skill && skill->Id() == id && std::find(skills.begin(), skills.end(), skill) == skills.end()) skills.push_back(skill);
}

int KX_SkillsPageController::LearnedCount(int heroIndex) {
    LoadSkills(heroIndex);
    return static_cast<int>(CurrentSkills(heroIndex).size());
}

void KX_SkillsPageController::UpdateTrainingHighlight() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    const int cap = globals ? globals->MaxSkillLevel() : 0;
    bool waiting = false;
    for (int seat = 0; seat < KX_GameData::PlayerCount() && seat < kSeats; ++seat)
        if (Seat(seat) && LearnedCount(seat) < cap) waiting = true;
    if (ButtonHighlight) ButtonHighlight->SetActive(waiting);
    if (waiting && ButtonHighlightParent) {
        ButtonHighlightParent->ResetToBeginning();
        ButtonHighlightParent->PlayForward();
    }
}

void KX_SkillsPageController::PerformSkillReset(int heroIndex) {
    if (heroIndex < 0 || heroIndex >= kSeats) return;
    _currentSkills[static_cast<size_t>(heroIndex)].clear();
    if (KX_Player* player = Seat(heroIndex); player && player->EquippedSkills) player->EquippedSkills->clear();
    KX_GameSerializer* game = KX_GameData::Game();
    SerializedGame* record = game && game->SerializedGame ? game->SerializedGame.get() : nullptr;
    if (record && record->SkillsInfo && heroIndex < static_cast<int>(record->SkillsInfo->size())) {
        if (auto& info = (*record->SkillsInfo)[static_cast<size_t>(heroIndex)]) info->HasReset = false;
    }
    LoadSkills(heroIndex);
}

} // namespace QRN::KX
