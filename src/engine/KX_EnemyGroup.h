#pragma once
// One unit of the enemy side on the board: figures of one enemy type that the app ranks by
// threat, names, colours, activates round by round and finally removes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentCodecs.h"
#include "content/KX_EnemyActionModel.h"
#include "content/KX_EnemyBonusModel.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_NodeEnemy.h"
#include "platform/base/Ref.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"

namespace Platform {
class AudioClip;
class Sprite;
class StateMachineComponent;
} // namespace Platform

namespace QRN::KX {

class KX_EnemySpawnPoint;

class KX_EnemyGroup : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyGroup")
public:
    static constexpr float kUnsetThreat = -1.0f;
    static constexpr const char* kTryDefeatEvent = "TRY_DEFEAT";
    static constexpr const char* kDefeatedEvent = "DEFEATED";

    KX_EnemyGroupModel* Model = nullptr;
    Platform::Ref<KX_EnemySpawnPoint> SpawnPoint;
    bool WasGenerated = false;
    std::vector<Platform::Ref<KX_NodeEnemy>> Enemies;
    KX_EnemyActionModel* ActionOverride = nullptr;
    KX_EnemyBonusModel* BonusOverride = nullptr;

    // ---- queries ----
    bool IsOpenGroup() const;
    bool IsUnique() const;
    bool IsEliteOrUnique() const;
    bool IsNamedEnemy() const { return !_uniqueNameKey.empty(); }
    bool HasNamedEnemy() const;
    bool CanColorBeChanged() const;
    // The type's icon, loaded on first use; null without a model or an icon.
    std::shared_ptr<Platform::Sprite> Icon() const;
    // The spawn point's machine when deployed at one, else the group's own.
    Platform::StateMachineComponent* GroupFSM() const;
    // Not finished, and its active state can still leave.
    static bool IsRunning(const Platform::StateMachineComponent* machine);
    // The side's fame when above 0, else the side's group threat, rounded.
    int GroupFame() const;

    // ---- threat ----
    // An unset estimate becomes the model's group threat when first read.
    float EstimatedThreat();
    // Kept within [unit threat, group threat] of the model's side.
    void SetEstimatedThreat(float value);
    // What the activation order ranks by: a unique group's elite unit threat, else the estimate,
    // plus the extra threat, rounded half to even.
    int CurrentThreat();
    bool CanBeReinforced();
    void UpdateEstimatedThreat(int delta);
    void ApplyAttrition();

    // ---- activation ----
    bool HasActivated() const { return _hasActivated; }
    void SetHasActivated(bool value) { _hasActivated = value; }
    // The tracker's activated mark follows only a change of the flag.
    void SetActivated(bool value);
    // A new round: not activated, and the tracker's mark cleared whatever it showed.
    void Refresh();

    // ---- surge priority ----
    // Drawn on the first read while empty.
    const std::string& SurgePriorityKey();
    void SetSurgePriorityKey(std::string key) { _surgePriorityKey = std::move(key); }
    void AssignRandomSurgePriority();

    // ---- colour and name ----
    // Gray, Black, Purple, Blue, less the colours of the other groups of the type in play.
    std::vector<Platform::Color> AvailableColors();
    // An unset (white) colour takes the model's default colour for its rank and keeps it.
    Platform::Color GroupColor();
    // The figures on the board show the colour at once.
    void SetGroupColor(const Platform::Color& color);
    void ShowColorOnFigures();
    std::string GetColorKey() const;
    std::string GetColorCode() const;
    // Plural by default when the type's full group has more than one figure.
    std::string GetEnemyName(std::optional<bool> isPlural = std::nullopt, bool showColor = true, bool colored = false) const;

    // ---- plain properties ----
    const std::string& UniqueNameKey() const { return _uniqueNameKey; }
    void SetUniqueNameKey(std::string key) { _uniqueNameKey = std::move(key); }
    int ExtraHealth() const { return _extraHealth; }
    void SetExtraHealth(int value) { _extraHealth = value; }
    const std::string& AdditionalInformationKey() const { return _additionalInformationKey; }
    void SetAdditionalInformationKey(std::string key) { _additionalInformationKey = std::move(key); }
    int ExtraThreat() const { return _extraThreat; }
    void SetExtraThreat(int value) { _extraThreat = value; }
    bool IsUndefeatable() const { return _isUndefeatable; }
    void SetIsUndefeatable(bool value) { _isUndefeatable = value; }
    const std::string& SecondaryPriorityOverride() const { return _secondaryPriorityOverride; }
    void SetSecondaryPriorityOverride(std::string key) { _secondaryPriorityOverride = std::move(key); }

    // ---- board and tracker ----
    // Shows the figures used at this player count, turned to the camera, and puts the group in play.
    void Reveal(bool notify, bool tween, bool highlight);
    // Appends the group to the enemies in play (as often as it is called) and gives it a tracker view.
    void AddToTracker(bool invisible);
    // Hides the figures; the group stays in play.
    void Hide(bool tween);
    void ClearHighlights();
    // A random reveal clip of the type; null when it has none.
    std::shared_ptr<Platform::AudioClip> GetRandomSound() const;
    // The clip under its own name, or the march when the type has no clip.
    void PlayRevealSound() const;

    // ---- defeat ----
    // The group may be drawn again; then the group's script decides ("TRY_DEFEAT"), or the group
    // leaves play with its fame and hears "DEFEATED"; a generated group is destroyed after.
    void DefeatGroup(bool forceDelete);
    Platform::Routine CoroutineDefeatGroup(bool forceDelete);

    static auto Fields() {
        using Platform::Field;
        using G = KX_EnemyGroup;
        return std::make_tuple(Field("Model", &G::Model), Field("SpawnPoint", &G::SpawnPoint), Field("WasGenerated", &G::WasGenerated),
                               Field("Enemies", &G::Enemies), Field("ActionOverride", &G::ActionOverride),
                               Field("BonusOverride", &G::BonusOverride), Field("_hasActivated", &G::_hasActivated),
                               Field("_isUndefeatable", &G::_isUndefeatable), Field("_estimatedThreat", &G::_estimatedThreat),
                               Field("_extraThreat", &G::_extraThreat), Field("_extraHealth", &G::_extraHealth),
                               Field("_secondaryPriorityOverride", &G::_secondaryPriorityOverride),
                               Field("_surgePriorityKey", &G::_surgePriorityKey), Field("_uniqueNameKey", &G::_uniqueNameKey),
                               Field("_additionalInformationKey", &G::_additionalInformationKey),
                               Field("_groupColor", &G::_groupColor));
    }

private:
    float UnitThreat() const;
    float GroupThreat() const;

    bool _hasActivated = false;
    bool _isUndefeatable = false;
    float _estimatedThreat = kUnsetThreat;
    int _extraThreat = 0;
    int _extraHealth = 0;
    std::string _secondaryPriorityOverride;
    std::string _surgePriorityKey;
    std::string _uniqueNameKey;
    std::string _additionalInformationKey;
    Platform::Color _groupColor{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace QRN::KX
