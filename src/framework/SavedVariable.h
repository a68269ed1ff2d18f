/*
 * Pairs a variable's name with a bool, int, float or string so that both go to JSON and come back
 * together. The concrete classes add nothing to the template but a type of their own, and
 * ValueType lets code written once for all the kinds name the type it has to pass.
 */
#pragma once
// The saved value of one state-machine variable: its name, then its value.

#include <string>

#include "platform/system/JsonRecord.h"

namespace QRN::Common {

class SavedVariable {
public:
    SavedVariable() = default;
    explicit SavedVariable(std::string name) : Name(std::move(name)) {}

    std::string Name;
};

template <class T>
class SavedFsmValue : public SavedVariable {
public:
    using ValueType = T;
    SavedFsmValue() = default;
    SavedFsmValue(std::string name, T value) : SavedVariable(std::move(name)), Value(std::move(value)) {}

    // The braces give an entry made without a value false, 0, 0.0 or an empty string; a plain
    // number would otherwise be left undefined.
    T Value{};
};

class SavedFsmBool : public SavedFsmValue<bool> {
public:
    using SavedFsmValue::SavedFsmValue;
};
class SavedFsmInt : public SavedFsmValue<int> {
public:
    using SavedFsmValue::SavedFsmValue;
};
class SavedFsmFloat : public SavedFsmValue<float> {
public:
    using SavedFsmValue::SavedFsmValue;
};
class SavedFsmString : public SavedFsmValue<std::string> {
public:
    using SavedFsmValue::SavedFsmValue;
};

PLATFORM_JSON_RECORD(SavedVariable, Name)
PLATFORM_JSON_RECORD_DERIVED(SavedFsmBool, SavedVariable, Value)
PLATFORM_JSON_RECORD_DERIVED(SavedFsmInt, SavedVariable, Value)
PLATFORM_JSON_RECORD_DERIVED(SavedFsmFloat, SavedVariable, Value)
PLATFORM_JSON_RECORD_DERIVED(SavedFsmString, SavedVariable, Value)

} // namespace QRN::Common
