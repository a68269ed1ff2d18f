#pragma once
// A survivor of the survivor campaign and whether it is available.

#include <string>

#include "content/KX_SurvivorModel.h"

namespace QRN::KX {

class KX_Survivor {
public:
    KX_Survivor(KX_SurvivorModel* model, bool available) : _model(model), _isAvailable(available) {}

    KX_SurvivorModel* Model() const { return _model; }
    bool Available() const { return _isAvailable; }
    void SetAvailable(bool value) { _isAvailable = value; }
    // Its hero is played by one of the occupied seats.
    bool HasHeroAssociated() const;
    // Entry A when its hero is played, else entry B; "" for an index outside the entries.
    std::string GetDialogueKey(int index) const;
    void Reset() {}

private:
    KX_SurvivorModel* _model = nullptr;
    bool _isAvailable = false;
};

} // namespace QRN::KX
