#pragma once
// Full type names for messages and the reflection registry ("QRN.KX.KX_GameController").

#include <string>
#include <typeinfo>

// Inside a component, action or interface class: gives it its full type name.
#define PLATFORM_TYPE_NAME(FullName)                                                   \
public:                                                                                \
    static const char* StaticTypeName() { return FullName; }                           \
    const char* TypeName() const override { return FullName; }                         \
                                                                                       \
private:

// For interfaces and plain types that have no virtual TypeName.
#define PLATFORM_STATIC_TYPE_NAME(FullName)                                            \
public:                                                                                \
    static const char* StaticTypeName() { return FullName; }                           \
                                                                                       \
private:

namespace Platform {

template <class T>
concept HasStaticTypeName = requires { T::StaticTypeName(); };

template <class T>
std::string TypeNameOf() {
    if constexpr (HasStaticTypeName<T>) {
        return T::StaticTypeName();
    } else {
        return typeid(T).name();
    }
}

} // namespace Platform
