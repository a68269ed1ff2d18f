#pragma once
// The game's board node: the player counts it is used at, the 3D token it shows, the door that
// opens before it fades, and taps forwarded to its machine.

#include <string>

#include "engine/KX_Token3DManager.h"
#include "framework/Node.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_NodeBase : public Common::Node {
    PLATFORM_TYPE_NAME("QRN.KX.KX_NodeBase")
public:
    static constexpr const char* kForceInteractEvent = "QMV/FORCE_INTERACT";
    static constexpr const char* kOpeningDoorsClip = "OpeningDoors";
    static constexpr const char* kFallingClip = "FallingNode";
    // A first reveal drops the token in after a random delay up to this.
    static constexpr float kMaxDropInDelay = 0.5f;
    // Where a dropped-in token starts its fall, above the node.
    static constexpr float kDropInHeight = -100.0f;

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

    // A door opens before it fades: the hide waits for the opening clip. A hide also calls off a
    // token still waiting to drop in.
    void PreHide(bool tween, bool performPreHideAnimation) override;
    // Always true: the sprite stays off even when no token can be shown.
    bool Reveal3DToken(bool dropIn) override;
    // Back to its pool, closed and opaque again.
    void Hide3DToken() override;
    // Whether an animated token was placed.
    bool Spawn3DToken(bool dropIn);
    Platform::Routine CoroutineReveal3DToken(float delay, bool dropIn);
    // A tap, unless a message or the input delay is in the way: the machine hears it, with the
    // token's interaction sound.
    void OnNodeClicked() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("RequiredPlayersMin", &KX_NodeBase::RequiredPlayersMin),
                               Field("RequiredPlayersMax", &KX_NodeBase::RequiredPlayersMax),
                               Field("Token3DType", &KX_NodeBase::Token3DType), Field("IsSerialized", &KX_NodeBase::IsSerialized));
    }

protected:
    // Every node starts the mission hidden, whatever the template shows.
    void Start() override;

private:
    // The running mission's token pool for the node's type; null without one.
    KX_Token3DPool* TokenPool() const;
    void PlayInteractionSound() const;

    Platform::RoutineHandle _pendingDrop;
};

} // namespace QRN::KX
