/*
 * Moves copies between two lists, free and handed out. Awake fills the free list, Spawn takes from
 * its front and Return appends to its back. Until Awake has run there is nothing to spawn.
 * References to copies that no longer exist are skipped by the counts and dropped by Prune;
 * nothing is made to replace them.
 */
#include "ui/TemplatePool.h"

#include <algorithm>

#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "platform/assets/resources/AssetCodec.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

void TemplatePool::Awake() {
    if (!Template) return;
    const int size = std::max(Size, 0);
    _availableItems.reserve(static_cast<size_t>(size));
    _spawnedItems.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        Platform::SceneObject* copy = QRNTools::Instantiate(Template.get(), GetTransform().Position(), glm::quat(1, 0, 0, 0), false);
        if (!copy) return;
        // A root copy carries the template's own scale.
        if (i == 0) _templateScale = copy->GetTransform().LocalScale();
        // Must follow the scale read above, because ResetObject writes _templateScale onto the
        // copy.
        ResetObject(copy);
        _availableItems.emplace_back(copy);
    }
}

Platform::SceneObject* TemplatePool::Spawn(const glm::vec3& worldPos, const glm::quat& worldRot) {
    Prune(_availableItems);
    // A Size of 0 or less yields null here, as does a Size lowered to the number of copies now
    // out.
    if (Count() >= Size || _availableItems.empty()) return nullptr;
    Platform::SceneObject* copy = _availableItems.front().Get();
    // Placed before activation, so code that runs when the copy becomes active finds it in its
    // final place.
    copy->GetTransform().SetPosition(worldPos);
    copy->GetTransform().SetRotation(worldRot);
    copy->SetActive(true);
    _availableItems.erase(_availableItems.begin());
    _spawnedItems.emplace_back(copy);
    return copy;
}

void TemplatePool::Return(Platform::SceneObject* toReturn) {
    if (!toReturn) return;
    if (!Holds(_spawnedItems, toReturn)) {
        if (Holds(_availableItems, toReturn))
            QRNDebug::LogError("Returned a pooled copy that is already free: " + toReturn->Name(), this);
        else
            QRNDebug::LogError("Returned an object that is not a copy of this pool: " + toReturn->Name(), this);
        return;
    }
    ResetObject(toReturn);
    std::erase_if(_spawnedItems, [toReturn](const auto& ref) { return ref.Get() == toReturn; });
    // Goes to the back: with a, b, c free, spawning a and returning it leaves b, c, a, and the
    // next Spawn gives b.
    _availableItems.emplace_back(toReturn);
}

void TemplatePool::ReturnAll() {
    // Needed for the loop to end: Return ignores null, so an empty reference at the front would
    // stay there forever.
    Prune(_spawnedItems);
    while (!_spawnedItems.empty()) Return(_spawnedItems.front().Get());
}

void TemplatePool::ResetObject(Platform::SceneObject* toReset) {
    if (!toReset) return;
    toReset->SetActive(false);
    QRNTools::SetParent(&toReset->GetTransform(), &GetTransform(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0), _templateScale);
}

int TemplatePool::Count() const {
    return static_cast<int>(std::count_if(_spawnedItems.begin(), _spawnedItems.end(), [](const auto& ref) { return static_cast<bool>(ref); }));
}

int TemplatePool::AvailableCount() const {
    return static_cast<int>(std::count_if(_availableItems.begin(), _availableItems.end(), [](const auto& ref) { return static_cast<bool>(ref); }));
}

void TemplatePool::Prune(std::vector<Platform::Ref<Platform::SceneObject>>& list) {
    std::erase_if(list, [](const auto& ref) { return !ref; });
}

bool TemplatePool::Holds(const std::vector<Platform::Ref<Platform::SceneObject>>& list, const Platform::SceneObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& ref) { return ref.Get() == object; });
}

} // namespace QRN::Common
