#pragma once
// Static utility routines shared by every subsystem: collections, random draws on the one global
// generator (the number of draws of each routine is fixed), object look-ups, hierarchy paths,
// parenting and cloning, text and value conversions, files and timing.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/EnumExtension.h"
#include "framework/QRNDebug.h"
#include "platform/base/Ref.h"
#include "platform/base/TypeName.h"
#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"
#include "platform/system/Random.h"

namespace Platform {
class Material;
class TemplateAsset;
class Tween;
class TweenAlpha;
class TweenColor;
class TweenPosition;
class TweenRotation;
class TweenScale;
class TweenTransform;
} // namespace Platform

namespace QRN::Common {

namespace detail {
template <class T>
concept NullableHandle = std::is_pointer_v<T> || std::is_null_pointer_v<T> ||
                         (std::is_class_v<T> && std::is_constructible_v<bool, const T&> && !std::is_convertible_v<const T&, bool>);

template <class T>
bool IsNullItem(const T& item) {
    if constexpr (NullableHandle<T>) {
        return !static_cast<bool>(item);
    } else {
        return false;
    }
}
} // namespace detail

class QRNTools {
public:
    // ---- collections ----

    // Appends every element, duplicates included; nothing when either is missing.
    template <class T, class Seq>
    static void AddRangeSafe(std::vector<T>* us, const Seq* collection) {
        if (!us || !collection) return;
        for (const auto& e : *collection) us->push_back(e);
    }
    template <class T, class Seq>
    static void AddRangeSafe(std::vector<T>& us, const Seq& collection) {
        AddRangeSafe(&us, &collection);
    }

    template <class T>
    static void AddUniqueItem(std::vector<T>& us, const T& item) {
        if (std::find(us.begin(), us.end(), item) == us.end()) us.push_back(item);
    }

    // A present key keeps its value unless replaceValue is true.
    template <class Map, class K, class V>
        requires requires(Map m, K k) { m.find(k); }
    static void AddUniqueItem(Map& dictionary, const K& key, const V& value, bool replaceValue = false) {
        auto it = dictionary.find(key);
        if (it == dictionary.end())
            dictionary.emplace(key, value);
        else if (replaceValue)
            it->second = value;
    }

    // Items that are not null (every item of a value type counts); 0 for a missing list.
    template <class T>
    static int CountNotNull(const std::vector<T>* collection) {
        if (!collection) return 0;
        int n = 0;
        for (const auto& e : *collection)
            if (!detail::IsNullItem(e)) ++n;
        return n;
    }
    template <class T>
    static int CountNotNull(const std::vector<T>& collection) {
        return CountNotNull(&collection);
    }

    static int CountNotNullEmpty(const std::vector<std::string>* collection);
    static int CountNotNullEmpty(const std::vector<std::string>& collection) { return CountNotNullEmpty(&collection); }

    // The first item that is not null; the default value when there is none.
    template <class T>
    static T FirstNotNull(const std::vector<T>* collection) {
        if (!collection) return T{};
        for (const auto& e : *collection)
            if (!detail::IsNullItem(e)) return e;
        return T{};
    }
    template <class T>
    static T FirstNotNull(const std::vector<T>& collection) {
        return FirstNotNull(&collection);
    }

    template <class T, class E>
    static int GetIndexOfElement(const std::vector<T>& list, const E& element) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == element) return static_cast<int>(i);
        return -1;
    }

    // ---- random (global generator) ----

    // -1 for a missing list (no draw); otherwise one draw in [0, Count) (0 for an empty list).
    template <class T>
    static int GetRandomIndex(const std::vector<T>* list) {
        if (!list) return -1;
        return Platform::Random::Range(0, static_cast<int>(list->size()));
    }
    template <class T>
    static int GetRandomIndex(const std::vector<T>& list) {
        return GetRandomIndex(&list);
    }

    // No draw for a missing, empty or one-item list.
    template <class T>
    static T GetRandomElement(const std::vector<T>* list) {
        if (!list || list->empty()) return T{};
        if (list->size() == 1) return (*list)[0];
        return (*list)[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(list->size())))];
    }
    template <class T>
    static T GetRandomElement(const std::vector<T>& list) {
        return GetRandomElement(&list);
    }

    // Draws even for a one-item list. Callers pass a list with items; an empty one answers the default.
    template <class T>
    static T GetRandomElementAndRemove(std::vector<T>& list) {
        int index = GetRandomIndex(&list);
        if (index < 0 || index >= static_cast<int>(list.size())) return T{};
        T item = list[static_cast<size_t>(index)];
        list.erase(list.begin() + index);
        return item;
    }

    // One draw over the whole list per position, in index order.
    template <class T>
    static void Randomize(std::vector<T>* collection) {
        if (!collection) return;
        for (size_t i = 0; i < collection->size(); ++i) {
            size_t j = static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(collection->size())));
            T itemI = (*collection)[i];
            T itemJ = (*collection)[j];
            (*collection)[j] = itemI;
            (*collection)[i] = itemJ;
        }
    }
    template <class T>
    static void Randomize(std::vector<T>& collection) {
        Randomize(&collection);
    }

    // Index with probability in proportion to its weight; -1 for no weights. Throws
    // std::invalid_argument for a missing sequence or a negative weight (no draw then).
    static int GetRandomWeightedIndex(const std::vector<float>* weights);
    static int GetRandomWeightedIndex(const std::vector<float>& weights) { return GetRandomWeightedIndex(&weights); }

    static float RandomPercent();
    // Both bounds possible.
    static int RandomInt(int min, int maxInc);
    static int RandomVariance(int mid, int range);
    static bool RandomBool();

    // ---- component look-ups ----

    template <class T>
    static T* GetSafeComponent(const Platform::SceneObject* object) {
        T* found = object ? object->GetComponent<T>() : nullptr;
        if (!found)
            QRNDebug::LogError("Could not find component of type " + Platform::TypeNameOf<T>() + " on object " +
                               DescribeObject(object));
        return found;
    }
    template <class T>
    static T* GetSafeComponent(const Platform::Component* component) {
        return GetSafeComponent<T>(component ? component->ObjectPtr() : nullptr);
    }

    template <class T>
    static bool HasComponent(const Platform::SceneObject* object) {
        return object && object->GetComponent<T>() != nullptr;
    }
    template <class T>
    static bool HasComponent(const Platform::Component* component) {
        return component && HasComponent<T>(component->ObjectPtr());
    }
    // The type given by its full type name at run time.
    static bool HasComponent(const Platform::SceneObject* object, std::string_view componentType);
    static bool HasComponent(const Platform::Component* component, std::string_view componentType);

    // Throws std::invalid_argument for a missing component or predicate.
    template <class T>
    static bool HasComponent(const Platform::Component* component, const std::function<bool(T*)>& filterFunc) {
        if (!component) throw std::invalid_argument("Component cannot be null");
        if (!filterFunc) throw std::invalid_argument("Filter function cannot be null");
        for (T* t : component->Object().GetComponents<T>())
            if (t && filterFunc(t)) return true;
        return false;
    }

    // includeInactive false: the first T on the object or its active descendants. true: every T,
    // inactive ones included; more than one is warned about and the first answered.
    template <class T>
    static T* GetComponentInChildren(const Platform::SceneObject* object, bool includeInactive) {
        if (!object) return nullptr;
        if (!includeInactive) return object->GetComponentInChildren<T>(false);
        std::vector<T*> all = object->GetComponentsInChildren<T>(true);
        if (all.empty()) return nullptr;
        if (all.size() > 1)
            QRNDebug::LogWarningFormat("{0}: Node has more than 1 {1} components", object->Name(), Platform::TypeNameOf<T>());
        return all.front();
    }
    template <class T>
    static T* GetComponentInChildren(const Platform::Component* component, bool includeInactive) {
        return component ? GetComponentInChildren<T>(component->ObjectPtr(), includeInactive) : nullptr;
    }

    // For a reference held through an interface: the T on the object of the component behind it.
    template <class T, class I>
    static T* GetComponentFromInterface(I* theInterface) {
        auto* component = dynamic_cast<Platform::Component*>(theInterface);
        if (!component || !component->IsAlive()) return nullptr;
        return component->Object().template GetComponent<T>();
    }

    // ---- hierarchy and names ----

    // Names from the root joined by "/"; the scene's name is not part of it.
    static std::string GetFullName(const Platform::SceneObject* obj);
    // A name no sibling uses (ignoring case): objectName, then "objectName (1)", "(2)", ...
    static std::string GetUniqueName(const std::string& objectName, const std::vector<Platform::SceneObject*>* siblings,
                                     int duplicateCount = 0);

    // ---- parenting and cloning ----

    static void ParentObject(Platform::SceneObject* parent, Platform::SceneObject* child);
    static void ParentObject(Platform::SceneObject* parent, Platform::SceneObject* child, const glm::vec3& localPosition,
                             const glm::quat& localRotation, const glm::vec3& localScale);
    static void SetParentDefault(Platform::Transform* child, Platform::Transform* parent);
    static void SetParent(Platform::Transform* child, Platform::Transform* parent, const glm::vec3& localPosition,
                          const glm::quat& localRotation, const glm::vec3& localScale);
    // Keeps the local scale the re-parenting left, so the world scale stays.
    static void SetParent(Platform::Transform* child, Platform::Transform* parent, const glm::vec3& localPosition,
                          const glm::quat& localRotation);

    static Platform::SceneObject* InstantiateAtWorld(Platform::SceneObject* parent, const Platform::TemplateAsset* templ,
                                                     const glm::vec3& worldPos, const glm::quat& worldRot);
    static Platform::SceneObject* InstantiateAtWorld(Platform::SceneObject* parent, Platform::SceneObject* templ,
                                                     const glm::vec3& worldPos, const glm::quat& worldRot);
    // With trimCloneSuffix the copy takes the source's name.
    static Platform::SceneObject* Instantiate(const Platform::TemplateAsset* obj, const glm::vec3& position,
                                              const glm::quat& rotation, bool trimCloneSuffix);
    static Platform::SceneObject* Instantiate(Platform::SceneObject* obj, const glm::vec3& position,
                                              const glm::quat& rotation, bool trimCloneSuffix);

    // The object's renderer and those of its descendants, depth first, take the material.
    static void SetSharedMaterialRecursive(Platform::SceneObject* go, const std::shared_ptr<Platform::Material>& mat);

    // Moves the local position in a straight line to finalPos over dur seconds of game time.
    static Platform::Routine CoroutineAnimateLocalPosition(Platform::Transform* toAnimate, glm::vec3 finalPos, float dur);

    // ---- tweens (each does nothing for a missing tween) ----

    static void StartTween(Platform::TweenPosition* tween, const glm::vec3& start, const glm::vec3& end);
    // Value, from, to and duration set, factor 0, played forwards.
    static void StartTween(Platform::TweenPosition* tween, const glm::vec3& start, const glm::vec3& end, float dur);
    static void StartTween(Platform::TweenScale* tween, const glm::vec3& start, const glm::vec3& end, float dur);
    // Value, from and to set, reset to the beginning, played forwards; the duration stays.
    static void StartTween(Platform::TweenScale* tween, const glm::vec3& start, const glm::vec3& end);
    static void StartTween(Platform::TweenColor* tween, const Platform::Color& start, const Platform::Color& end);
    static void StartTween(Platform::TweenAlpha* tween, float start, float end);
    // Euler angles in degrees.
    static void StartTween(Platform::TweenRotation* tween, const glm::vec3& start, const glm::vec3& end);
    static void StartTween(Platform::TweenTransform* tween, Platform::SceneObject* start, Platform::SceneObject* end);
    static void ResetPlayForward(Platform::Tween* tween);
    static void ResetPlayReverse(Platform::Tween* tween);

    // Play and wait: each ends on the first frame on which the tween no longer runs (at once for a
    // missing tween, or one that is already off after the play starts).
    // A tween destroyed during the wait ends it as a finished one would.
    static Platform::Routine CoroutinePlayForward(Platform::Ref<Platform::Tween> tween, bool reset = false);
    static Platform::Routine CoroutinePlayReverse(Platform::Ref<Platform::Tween> tween, bool reset = false);
    // From the factor where the tween stands.
    static Platform::Routine CoroutinePlay(Platform::Ref<Platform::Tween> tween, bool forward);
    static Platform::Routine CoroutineStartTween(Platform::Ref<Platform::TweenScale> tween, glm::vec3 start, glm::vec3 end, float dur);
    static Platform::Routine CoroutineStartTween(Platform::Ref<Platform::TweenPosition> tween, glm::vec3 start, glm::vec3 end, float dur);
    // Waits while the tween runs (or until it is destroyed), then deactivates go when it still
    // exists (at once without a tween).
    static Platform::Routine CoroutineDisableObjectAfterTweenCompletion(Platform::Ref<Platform::SceneObject> go,
                                                                       Platform::Ref<Platform::Tween> tweenToWaitOn);

    // ---- text, values, files, timing ----

    // The first letter in upper case (accented Latin letters too), the rest as it is.
    static std::string ToCapital(std::string_view s);
    // "rrggbb" (no leading mark), alpha 1. A text that is not six hex digits gives opaque black
    // and an error line.
    static Platform::Color HexToColor(std::string_view hex);

    // Exact member names only; anything else is logged and answered with the default value.
    template <DescribedEnum T>
    static T ParseEnumFromString(std::string_view strVal) {
        if (auto v = EnumExtension::TryParse<T>(strVal)) return *v;
        QRNDebug::Log("Unable to parse enum from string Val: " + std::string(strVal) + " Reason: Requested value '" +
                      std::string(strVal) + "' was not found.");
        return T{};
    }

    // Both folders must lie inside the persistent data folder (relative paths are taken from
    // there); a path that leaves it is refused with an error and false.
    static bool CopyDirectory(const std::string& sourceDir, const std::string& destDir, bool copySubDirectories,
                              bool overwriteExistingFiles);
    static std::string GetWorkingDirectory();
    static bool HasDelayElapsed(double timeLastChecked, double requiredDelay);

    // Developer screenshot: "EditorScreenshots/<w>*<h>_NNNN.png" in the persistent data folder
    // (<w>*<h> the screen's aspect ratio, NNNN the first free number), written by the installed
    // writer. False, with an error, when no writer is installed or it fails.
    static bool ScreenCapture();
    using ScreenCaptureWriter = std::function<bool(const std::filesystem::path&)>;
    // The app installs what reads its window's pixels; an empty writer removes it.
    static void SetScreenCaptureWriter(ScreenCaptureWriter writer);

    // A path given from outside, resolved inside the persistent data folder; nullopt when it leaves it.
    static std::optional<std::filesystem::path> ResolveInsideWorkingDirectory(const std::string& path);

private:
    static inline ScreenCaptureWriter s_screenCaptureWriter;
    static std::string DescribeObject(const Platform::SceneObject* object);
};

} // namespace QRN::Common
