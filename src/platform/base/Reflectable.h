#pragma once

namespace Platform {

// Root of the types that content names by their full type name (components, machine actions).
class Reflectable {
public:
    virtual ~Reflectable() = default;
    virtual const char* TypeName() const = 0;
};

} // namespace Platform
