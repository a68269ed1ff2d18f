#pragma once
// The game's board node: the player counts it is used at, the 3D token it shows, the door that
// opens before it fades, and taps forwarded to its machine.

#include <string>

#include "engine/KX_Token3DManager.h"
#include "framework/Node.h"

namespace QRN::KX {

class KX_NodeBase : public Common::Node {
    PLATFORM_TYPE_NAME("QRN.KX.KX_NodeBase")
public:
    static constexpr const char* kForceInteractEvent = "QMV/FORCE_INTERACT";
    static constexpr const char* kOpeningDoorsClip = "OpeningDoors";

    int RequiredPlayersMin = 2;
    int RequiredPlayersMax = 4;
    KX_Token3DManager::TokenTypes Token3DType = KX_Token3DManager::TokenTypes::None;
    // Configured in templates; nothing reads it.
    bool IsSerialized = true;

    // The global "PlayerCount" lies within the node's range.
    bool IsUsed() const;
    void SetSortingLayer(const std::string& name);
    bool HasPreHideAnimation() const;
    void ForceInteract();

    // A door opens before it fades: the hide waits for the opening clip.
    void PreHide(bool tween, bool performPreHideAnimation) override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("RequiredPlayersMin", &KX_NodeBase::RequiredPlayersMin),
                               Field("RequiredPlayersMax", &KX_NodeBase::RequiredPlayersMax),
                               Field("Token3DType", &KX_NodeBase::Token3DType), Field("IsSerialized", &KX_NodeBase::IsSerialized));
    }

protected:
    // Every node starts the mission hidden, whatever the template shows.
    void Start() override;
};

} // namespace QRN::KX
