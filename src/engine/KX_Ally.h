#pragma once
// An ally of the party: its model, its activations in the running mission, its remaining uses and
// its extension flag (never set for an elite ally).

#include <memory>
#include <string>

#include "content/KX_AllyModel.h"

namespace Platform {
class Sprite;
}

namespace QRN::KX {

class KX_Ally {
public:
    KX_Ally() = default;
    // Unlimited uses; the extension only for a model that is not elite.
    KX_Ally(KX_AllyModel* model, int remainingActivation, int activationUsed, bool hasExtension)
        : _model(model), _remainingActivation(remainingActivation), _activationsUsed(activationUsed), _useCount(-1) {
        SetHasExtension(hasExtension);
    }

    KX_AllyModel* Model() const { return _model; }
    std::string Name() const;
    std::shared_ptr<Platform::Sprite> ImageSmall() const;

    bool InMission() const { return _inMission; }
    void SetInMission(bool value) { _inMission = value; }
    int RemainingActivation() const { return _remainingActivation; }
    void SetRemainingActivation(int value) { _remainingActivation = value; }
    int ActivationsUsed() const { return _activationsUsed; }
    void SetActivationsUsed(int value) { _activationsUsed = value; }
    int UseCount() const { return _useCount; }
    void SetUseCount(int value) { _useCount = value; }

    bool HasActivated() const { return _activationsUsed > 0; }
    bool HasInfiniteUse() const { return _useCount == -1; }
    bool HasExtension() const { return _hasExtension; }
    void SetHasExtension(bool value) { _hasExtension = value && !(_model && _model->IsElite); }
    bool CanActivate() const { return _remainingActivation > 0; }

    bool Activate();
    // End of round: one activation again.
    void Reset();

private:
    KX_AllyModel* _model = nullptr;
    int _remainingActivation = 0;
    int _activationsUsed = 0;
    int _useCount = 0;
    bool _inMission = false;
    bool _hasExtension = false;
};

} // namespace QRN::KX
