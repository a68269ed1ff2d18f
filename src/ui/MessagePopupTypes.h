#pragma once
// What a message popup request carries: its placement and the answers of a multiple choice.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/fsm/FsmFields.h"
#include "platform/render/Texture.h"
#include "platform/system/EnumNames.h"
#include "platform/system/JsonRecord.h"
#include "ui/PacketTypes.h"

namespace QRN::Common {

// Where the popup sits, optionally anchored over a spot on the board.
class PopupOptions {
public:
    enum class PopupCenterOn : int { Top = 0, Bottom = 1, Center = 2, Porthole = 3, OutsideIcon = 4 };

    PopupOptions() = default;
    PopupOptions(bool useWorldPosition, PopupCenterOn pivot, glm::vec3 worldPosition, std::shared_ptr<const Platform::Sprite> nodeSprite)
        : _useWorldPosition(useWorldPosition), _pivot(pivot), _worldPosition(worldPosition), _nodeSprite(std::move(nodeSprite)) {}

    // No picture, no world anchor, pivot Top.
    static const PopupOptions Top;

    // Shown in the image area; none keeps the image area hidden.
    const std::shared_ptr<const Platform::Sprite>& NodeSprite() const { return _nodeSprite; }
    bool UseWorldPosition() const { return _useWorldPosition; }
    PopupCenterOn Pivot() const { return _pivot; }
    glm::vec3 WorldPosition() const { return _worldPosition; }

private:
    bool _useWorldPosition = false;
    PopupCenterOn _pivot = PopupCenterOn::Top;
    glm::vec3 _worldPosition{0.0f};
    std::shared_ptr<const Platform::Sprite> _nodeSprite;
};

inline const PopupOptions PopupOptions::Top{};

// Script actions name the pivot by its integer.
PLATFORM_ENUM_NAMES(PopupOptions::PopupCenterOn, {PopupOptions::PopupCenterOn::Top, "Top"}, {PopupOptions::PopupCenterOn::Bottom, "Bottom"},
                    {PopupOptions::PopupCenterOn::Center, "Center"}, {PopupOptions::PopupCenterOn::Porthole, "Porthole"},
                    {PopupOptions::PopupCenterOn::OutsideIcon, "OutsideIcon"})

// One answer of a multiple choice, filled in by the mission scripts.
class MessageChoiceItem {
public:
    LocalizationPacket Localization;
    bool HasDependencies = false;
    Platform::FsmBool Requirement;
    // Sent by the script when the answer is chosen.
    Platform::FsmEvent* Event = nullptr;

    // True without dependencies; else the requirement's value (false when it is missing).
    bool HasMetRequirement() const { return !HasDependencies || (!Requirement.IsNone() && Requirement.Value()); }
    // False with "Null event detected!" without an event; else whether the label is valid.
    bool IsValid(std::string& errorMessage) const;
};

// Script actions configure their answers in content.
PLATFORM_JSON_RECORD(MessageChoiceItem, Localization, HasDependencies, Requirement, Event)

} // namespace QRN::Common
