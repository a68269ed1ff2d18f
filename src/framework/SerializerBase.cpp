/*
 * Keeps the path that identifies a component's object and turns load and save failures into log
 * entries that name the object and the component type.
 */
#include "framework/SerializerBase.h"

#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

const std::string& SerializerBase::FullObjectName() {
    // Empty means not yet computed, so an empty result is worked out again on the next call.
    // Callers get a reference to the member, so a later refresh changes what they read through it.
    if (_fullNamePath.empty()) _fullNamePath = QRNTools::GetFullName(ObjectPtr());
    return _fullNamePath;
}

const std::string& SerializerBase::RefreshFullObjectName() {
    _fullNamePath = QRNTools::GetFullName(ObjectPtr());
    return _fullNamePath;
}

void SerializerBase::PrintError(const char* prefix, const std::string& errorMessage) const {
    const Platform::SceneObject* object = ObjectPtr();
    // With no object there is no name to give, so only the prefix and message are logged.
    if (!object) {
        QRNDebug::LogError(prefix + errorMessage);
        return;
    }
    QRNDebug::LogError(prefix + object->Name() + " (" + TypeName() + "): " + errorMessage, this);
}

void SerializerBase::PrintLoadError(const std::string& errorMessage) const { PrintError("Load Error: ", errorMessage); }
void SerializerBase::PrintSaveError(const std::string& errorMessage) const { PrintError("Save Error: ", errorMessage); }
void SerializerBase::PrintLoadWarning(const std::string&) const {}
void SerializerBase::PrintSaveWarning(const std::string&) const {}

} // namespace QRN::Common
