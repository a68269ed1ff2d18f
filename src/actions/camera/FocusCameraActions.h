#pragma once
// Focus moves of the board camera onto the average of listed objects or positions. With nothing
// to average (a missing list, an unset zoom, every entry empty) the camera stays and the action
// finishes at once, so the script goes on.

#include <vector>

#include "actions/camera/FocusCameraBase.h"

namespace QRN::Common::Actions {

// The shared work of the two focus actions over their list of entries.
template <class Entry>
class FocusCameraOnAverage : public FocusCameraBase {
public:
    Platform::FsmFloat ZoomPercentage = 1.0f;

    // A list of one empty entry, zoom 1.
    void OnReset() override {
        Entries().assign(1, Entry());
        ZoomPercentage.SetConstant(1.0f);
    }
    void OnEnter() override;
    std::string Validate() override { return Entries().empty() ? std::string(MissingText()) : FocusCameraBase::Validate(); }

protected:
    virtual std::vector<Entry>& Entries() = 0;
    virtual const char* MissingText() const = 0;
    // The entry's position; false for an empty entry.
    static bool PositionOf(const Entry& entry, glm::vec3& position);
};

class FocusCameraOnObjects : public FocusCameraOnAverage<Platform::FsmObject> {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.FocusCameraOnObjects")
public:
    static constexpr const char* kObjectRequired = "At least 1 SceneObject is required.";
    std::vector<Platform::FsmObject> SceneObjects;
    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(std::make_tuple(Field("SceneObjects", &FocusCameraOnObjects::SceneObjects),
                                              Field("ZoomPercentage", &FocusCameraOnObjects::ZoomPercentage)),
                              FocusCameraBase::Fields());
    }

protected:
    std::vector<Platform::FsmObject>& Entries() override { return SceneObjects; }
    const char* MissingText() const override { return kObjectRequired; }
};

class FocusCameraOnWorldPositions : public FocusCameraOnAverage<Platform::FsmVector3> {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.FocusCameraOnWorldPositions")
public:
    static constexpr const char* kPositionRequired = "At least 1 World Position is required.";
    std::vector<Platform::FsmVector3> Positions;
    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(std::make_tuple(Field("Positions", &FocusCameraOnWorldPositions::Positions),
                                              Field("ZoomPercentage", &FocusCameraOnWorldPositions::ZoomPercentage)),
                              FocusCameraBase::Fields());
    }

protected:
    std::vector<Platform::FsmVector3>& Entries() override { return Positions; }
    const char* MissingText() const override { return kPositionRequired; }
};

} // namespace QRN::Common::Actions
