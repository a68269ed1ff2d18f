#pragma once
// Common base of the components that save the state of a scene object: the object's cached
// hierarchy path, by which the saved record finds the object again, and the error reporting.

#include <string>

#include "platform/object/Component.h"

namespace QRN::Common {

class SerializerBase : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.SerializerBase")
public:
    // The object's hierarchy path, computed on the first read and kept: the record must keep
    // naming the place the object was saved from, even if the object is renamed or moved later.
    const std::string& FullObjectName();

    void PrintLoadError(const std::string& errorMessage) const;
    void PrintSaveError(const std::string& errorMessage) const;
    // Hooks for conditions a load or save survives unharmed; they report nothing.
    virtual void PrintLoadWarning(const std::string& errorMessage) const;
    virtual void PrintSaveWarning(const std::string& errorMessage) const;

protected:
    SerializerBase() = default;
    // Takes the path afresh, for a serializer that names its object only once the object is placed.
    const std::string& RefreshFullObjectName();

private:
    void PrintError(const char* prefix, const std::string& errorMessage) const;

    std::string _fullNamePath;
};

} // namespace QRN::Common
