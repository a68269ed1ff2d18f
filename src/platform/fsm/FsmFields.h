#pragma once
// Action fields: constants or references to a machine variable or a global variable. In content a
// field is a constant (42, "text", true, a scene reference), {"var": "Name"} for a variable of the
// owning machine, {"global": "Name"} for a global, or null / absent for "unset".

#include <memory>
#include <string>
#include <type_traits>

#include "platform/fsm/FsmEvent.h"
#include "platform/fsm/FsmVariables.h"

namespace Platform {

class Fsm;

// While a machine's content is read, field readers resolve {"var": ...} and events against it.
class FsmLoadScope {
public:
    explicit FsmLoadScope(Fsm* fsm);
    ~FsmLoadScope();
    FsmLoadScope(const FsmLoadScope&) = delete;
    FsmLoadScope& operator=(const FsmLoadScope&) = delete;
    static Fsm* Current();

private:
    Fsm* _previous;
};

// Finds the variable a {"var"} or {"global"} entry names, with an error for a missing one or one of
// another kind. Null on error.
std::shared_ptr<FsmVariable> ResolveFsmVariableRef(const Json& j, FsmVarKind kind, bool& isGlobal, FieldContext& ctx);

class FsmFieldBase {
public:
    virtual ~FsmFieldBase() = default;
};

template <class V>
class FsmField : public FsmFieldBase {
public:
    using VarType = V;
    using ValueType = typename V::ValueType;

    FsmField() = default;
    FsmField(ValueType constant) : _constant(std::move(constant)), _none(false) {}

    // Unset: neither a constant nor a variable was given.
    bool IsNone() const { return _none; }
    bool UsesVariable() const { return _var != nullptr; }
    bool IsGlobal() const { return _var && _global; }
    // The variable's name; empty for a constant or an unset field.
    const std::string& Name() const {
        static const std::string empty;
        return _var ? _var->Name() : empty;
    }
    V* Variable() const { return _var.get(); }
    const std::shared_ptr<V>& SharedVariable() const { return _var; }

    const ValueType& Value() const { return _var ? _var->Value : _constant; }
    // Writes into the variable; on a constant or unset field the value is kept locally only.
    void SetValue(ValueType value) {
        if (_var) {
            _var->Value = std::move(value);
        } else {
            _constant = std::move(value);
        }
    }

    void SetConstant(ValueType value) {
        _var.reset();
        _constant = std::move(value);
        _none = false;
    }
    void SetVariable(std::shared_ptr<V> variable, bool global = false) {
        _var = std::move(variable);
        _global = global;
        _none = _var == nullptr;
    }
    void SetNone() {
        _var.reset();
        _constant = ValueType{};
        _none = true;
    }

private:
    std::shared_ptr<V> _var;
    ValueType _constant{};
    bool _none = true;
    bool _global = false;
};

using FsmBool = FsmField<FsmVarBool>;
using FsmInt = FsmField<FsmVarInt>;
using FsmFloat = FsmField<FsmVarFloat>;
using FsmString = FsmField<FsmVarString>;
using FsmVector3 = FsmField<FsmVarVector3>;
using FsmColor = FsmField<FsmVarColor>;
using FsmArray = FsmField<FsmVarArray>;

// An object field: "unset" also covers a reference that holds no object.
class FsmObject : public FsmField<FsmVarObject> {
public:
    using FsmField::FsmField;
    SceneObject* Get() const { return Value().Get(); }
    bool HoldsObject() const { return !IsNone() && Get() != nullptr; }
};

// The owner's object unless another object is given ("owner" or null: the owner).
struct FsmOwnerDefault {
    bool useOwner = true;
    FsmObject gameObject;
    SceneObject* Resolve(SceneObject* owner) const { return useOwner ? owner : gameObject.Get(); }
};

// Where an event goes. A default-made target is unset (content gave none) and sends nothing.
struct FsmEventTarget {
    enum class Target { Self = 0, Machine = 1, Object = 2, Host = 3, Broadcast = 4 };
    Target target = Target::Self;
    FsmOwnerDefault gameObject; // Machine and Object targets
    FsmString fsmName;          // Machine target: the machine of that name on the object
    bool excludeSelf = false;   // Object and Broadcast targets
    bool isSet = false;

    bool IsNone() const { return !isSet; }
    static FsmEventTarget ToSelf() {
        FsmEventTarget t;
        t.isSet = true;
        return t;
    }
};

template <class T>
concept IsFsmField = std::is_base_of_v<FsmFieldBase, T>;

template <class T>
struct FieldCodec<T, std::enable_if_t<IsFsmField<T>>> {
    using V = typename T::VarType;
    static std::string Kind() { return std::string("fsm ") + FsmVarKindName(V::kKind); }
    static bool Read(const Json& j, T& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.SetNone();
            return true;
        }
        if (j.is_object() && (j.contains("var") || j.contains("global"))) {
            bool global = false;
            auto var = std::dynamic_pointer_cast<V>(ResolveFsmVariableRef(j, V::kKind, global, ctx));
            if (!var) {
                v.SetNone();
                return false;
            }
            v.SetVariable(std::move(var), global);
            return true;
        }
        if constexpr (V::kKind == FsmVarKind::Array) {
            return ctx.Error("an array field must name a variable"), false;
        } else {
            typename T::ValueType value{};
            if (!FieldCodec<typename T::ValueType>::Read(j, value, ctx)) return false;
            v.SetConstant(std::move(value));
            return true;
        }
    }
    static Json Write(const T& v, FieldContext& ctx) {
        if (v.UsesVariable()) return Json{{v.IsGlobal() ? "global" : "var", v.Name()}};
        if (v.IsNone()) return nullptr;
        if constexpr (V::kKind == FsmVarKind::Array) {
            return nullptr;
        } else {
            return FieldCodec<typename T::ValueType>::Write(v.Value(), ctx);
        }
    }
};

// Events by name; the machine being read learns every event its actions name.
template <>
struct FieldCodec<FsmEvent*> {
    static std::string Kind() { return "event"; }
    static bool Read(const Json& j, FsmEvent*& v, FieldContext& ctx);
    static Json Write(FsmEvent* const& v, FieldContext&) { return v ? Json(v->Name()) : Json(nullptr); }
};

template <>
struct FieldCodec<FsmOwnerDefault> {
    static std::string Kind() { return "owner or object"; }
    static bool Read(const Json& j, FsmOwnerDefault& v, FieldContext& ctx);
    static Json Write(const FsmOwnerDefault& v, FieldContext& ctx);
};

template <>
struct FieldCodec<FsmEventTarget> {
    static std::string Kind() { return "event target"; }
    static bool Read(const Json& j, FsmEventTarget& v, FieldContext& ctx);
    static Json Write(const FsmEventTarget& v, FieldContext& ctx);
};

} // namespace Platform
