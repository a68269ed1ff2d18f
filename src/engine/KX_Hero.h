#pragma once
// A hero of the party: its model, its activations this round and its status.

#include <memory>
#include <string>

#include "content/KX_HeroModel.h"
#include "platform/system/EnumNames.h"

namespace Platform {
class Sprite;
}

namespace QRN::KX {

class KX_Hero {
public:
    enum class HeroStatus : int { Normal = 0, Wounded = 1, Incapacitated = 2, Withdrawn = 3 };

    KX_Hero(KX_HeroModel* model, int remainingActivation, HeroStatus status, int activationsUsed)
        : _model(model), _remainingActivation(remainingActivation), _activationsUsed(activationsUsed), _heroStatus(status) {}

    KX_HeroModel* Model() const { return _model; }
    // The localized name; "" without a model.
    std::string Name() const;
    KX_HeroModel::CharacterGender Gender() const { return _model ? _model->Gender : KX_HeroModel::CharacterGender::Male; }
    std::shared_ptr<Platform::Sprite> ImageSmall() const;

    int RemainingActivation() const { return _remainingActivation; }
    void SetRemainingActivation(int value) { _remainingActivation = value; }
    int ActivationsUsed() const { return _activationsUsed; }
    void SetActivationsUsed(int value) { _activationsUsed = value; }
    HeroStatus Status() const { return _heroStatus; }
    void SetStatus(HeroStatus status) { _heroStatus = status; }

    bool HasActivated() const { return _activationsUsed > 0; }
    // Remaining activations, and either a first activation this round or every hero has had one.
    bool CanActivate() const;
    // The hero with an armory rule of its own.
    bool IsTalaMerrow() const { return _model && _model->Id() == 5; }

    // Counts an allowed activation and tells the trackers and the round flow.
    bool Activate();
    // Normal to Wounded; Wounded to Withdrawn (or Incapacitated where the mission says so).
    bool Defeat();
    // One step back towards Normal.
    bool Heal();
    // End of round: the round's activations again, none for a Withdrawn hero.
    void ResetForRound();
    // Mission reset: Normal, with the round's activations.
    void Reset();

private:
    void ShowNotActivated();

    KX_HeroModel* _model = nullptr;
    int _remainingActivation = 0;
    int _activationsUsed = 0;
    HeroStatus _heroStatus = HeroStatus::Normal;
};

PLATFORM_ENUM_NAMES(KX_Hero::HeroStatus, {KX_Hero::HeroStatus::Normal, "Normal"}, {KX_Hero::HeroStatus::Wounded, "Wounded"},
                    {KX_Hero::HeroStatus::Incapacitated, "Incapacitated"}, {KX_Hero::HeroStatus::Withdrawn, "Withdrawn"})

} // namespace QRN::KX
