/*
 * Points the camera at the average position of a list of entries. One OnEnter template serves both
 * entry types; the PositionOf specialisations read an entry's position or return false to leave it
 * out.
 */
#include "actions/camera/FocusCameraActions.h"

namespace QRN::Common::Actions {

template <>
bool FocusCameraOnAverage<Platform::FsmObject>::PositionOf(const Platform::FsmObject& entry, glm::vec3& position) {
    if (!entry.HoldsObject()) return false;
    position = entry.Get()->GetTransform().Position();
    return true;
}

template <>
bool FocusCameraOnAverage<Platform::FsmVector3>::PositionOf(const Platform::FsmVector3& entry, glm::vec3& position) {
    if (entry.IsNone()) return false;
    position = entry.Value();
    return true;
}

template <class Entry>
void FocusCameraOnAverage<Entry>::OnEnter() {
    glm::vec3 sum(0.0f);
    int count = 0;
    for (const Entry& entry : Entries()) {
        glm::vec3 position;
        if (!PositionOf(entry, position)) continue;
        sum += position;
        ++count;
    }
    // An object listed twice counts twice.
    if (count == 0 || ZoomPercentage.IsNone()) return Finish();
    // Entries at (0,0,0) and (4,0,2) plus an empty one give a count of 2 and a focus at (2,0,1).
    FocusCamera(sum / static_cast<float>(count), ZoomPercentage.Value());
}

// OnEnter is defined in this source file, so each entry type has to be instantiated here to link.
// A new type also needs its PositionOf specialisation above this point.
template class FocusCameraOnAverage<Platform::FsmObject>;
template class FocusCameraOnAverage<Platform::FsmVector3>;

} // namespace QRN::Common::Actions
