#pragma once
// The declared global variables. One resource lists every global with its type and start value,
// in the entry form of a machine's "globals" list; it is loaded at start-up, before anything reads
// a global, and the set it makes lives for the whole run. Machines only refer to what it declares:
// a machine's "globals" list is checked against it, never adds to it.
//
// Reading and writing values goes through the set itself (`FsmVariables::Globals()`, look-up by
// name and kind, `All()` in declaration order); this class adds the declaration and the start value
// of each variable, kept apart from the live set so that games can be reset to it.

#include <string>

#include "platform/fsm/FsmVariables.h"

namespace Platform {

class Resources;

class FsmGlobals {
public:
    // The declaration resource: {"globals": [{"name", "type", "value", "elementType"?, "display"?}]}.
    static constexpr const char* kResourcePath = "Settings/GlobalVariables";

    // Replaces the global set with the declared variables at their start values. Faulty entries are
    // reported and left out; false when the resource is missing or any entry was refused.
    static bool Load(Resources& resources, const std::string& path = kResourcePath);
    static bool Declare(const Json& list, FieldContext& ctx);
    // Whether a declaration was loaded (the set exists).
    static bool IsDeclared();
    // Forgets the declaration and empties the set (tests that make several runtimes).
    static void Clear();

    // The live set (the same as FsmVariables::Globals()).
    static FsmVariables& Variables() { return FsmVariables::Globals(); }
    // The declared start values, in declaration order; independent of later changes to the set.
    static const FsmVariables& StartValues();
    // The start value of one global; null when no such global is declared.
    static const FsmVariable* StartValue(const std::string& name);
    template <class V> static const V* StartValueAs(const std::string& name) {
        return dynamic_cast<const V*>(StartValue(name));
    }
    // Sets every global back to its start value (the variables themselves stay, so references
    // taken by machines and game code remain valid).
    static void ResetToStartValues();

    // Checks a machine's "globals" list: every entry must name a declared global of the same kind
    // (and element kind). Values in the list are ignored; the declaration holds.
    static bool Check(const Json& list, FieldContext& ctx);
};

} // namespace Platform
