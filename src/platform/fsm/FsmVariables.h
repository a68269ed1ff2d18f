#pragma once
// Machine variables: typed, named values owned by one machine or shared by all (the globals).
// Variables are shared pointers so a reference taken by an action or by game code stays valid
// for as long as it is held, even if its set is cleared.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/RefCodec.h"
#include "platform/system/Color.h"

namespace Platform {

// Names the place of errors reported while it lives; restores the earlier place after.
struct WhereScope {
    FieldContext& ctx;
    std::string saved;
    WhereScope(FieldContext& c, const std::string& where) : ctx(c), saved(c.where) { ctx.where = where; }
    ~WhereScope() { ctx.where = saved; }
    WhereScope(const WhereScope&) = delete;
    WhereScope& operator=(const WhereScope&) = delete;
};

enum class FsmVarKind { Bool, Int, Float, String, Object, Vector3, Color, Array };

const char* FsmVarKindName(FsmVarKind kind);
std::optional<FsmVarKind> FsmVarKindFromName(const std::string& name);

// A value of any non-array kind, for display and for array elements.
using FsmValue = std::variant<bool, int, float, std::string, Ref<SceneObject>, glm::vec3, Color>;

class FsmVariable {
public:
    FsmVariable(std::string name, FsmVarKind kind) : _name(std::move(name)), _kind(kind) {}
    virtual ~FsmVariable() = default;
    FsmVariable(const FsmVariable&) = delete;
    FsmVariable& operator=(const FsmVariable&) = delete;

    const std::string& Name() const { return _name; }
    FsmVarKind Kind() const { return _kind; }
    // The name shown to people (tooltips, analytics); the variable name when none was given.
    const std::string& DisplayName() const { return _displayName.empty() ? _name : _displayName; }
    void SetDisplayName(std::string name) { _displayName = std::move(name); }

    // The current value; arrays box as their JSON text.
    virtual FsmValue Boxed() const = 0;
    virtual Json ToJson(FieldContext& ctx) const = 0;
    virtual bool SetFromJson(const Json& value, FieldContext& ctx) = 0;
    // Copies the value of a variable of the same kind (and element kind); false otherwise.
    virtual bool CopyFrom(const FsmVariable& other) = 0;
    virtual std::shared_ptr<FsmVariable> Clone() const = 0;

private:
    std::string _name;
    std::string _displayName;
    FsmVarKind _kind;
};

template <class T, FsmVarKind K>
class FsmVarOf final : public FsmVariable {
public:
    static constexpr FsmVarKind kKind = K;
    using ValueType = T;
    explicit FsmVarOf(std::string name, T value = T{}) : FsmVariable(std::move(name), K), Value(std::move(value)) {}

    T Value;

    FsmValue Boxed() const override { return FsmValue(Value); }
    Json ToJson(FieldContext& ctx) const override { return FieldCodec<T>::Write(Value, ctx); }
    bool SetFromJson(const Json& value, FieldContext& ctx) override { return FieldCodec<T>::Read(value, Value, ctx); }
    bool CopyFrom(const FsmVariable& other) override {
        auto* o = dynamic_cast<const FsmVarOf*>(&other);
        if (!o) return false;
        Value = o->Value;
        return true;
    }
    std::shared_ptr<FsmVariable> Clone() const override {
        auto c = std::make_shared<FsmVarOf>(Name(), Value);
        c->SetDisplayName(DisplayName() == Name() ? std::string() : DisplayName());
        return c;
    }
};

using FsmVarBool = FsmVarOf<bool, FsmVarKind::Bool>;
using FsmVarInt = FsmVarOf<int, FsmVarKind::Int>;
using FsmVarFloat = FsmVarOf<float, FsmVarKind::Float>;
using FsmVarString = FsmVarOf<std::string, FsmVarKind::String>;
using FsmVarObject = FsmVarOf<Ref<SceneObject>, FsmVarKind::Object>;
using FsmVarVector3 = FsmVarOf<glm::vec3, FsmVarKind::Vector3>;
using FsmVarColor = FsmVarOf<Color, FsmVarKind::Color>;

// An ordered list of values of one element kind.
class FsmVarArray final : public FsmVariable {
public:
    static constexpr FsmVarKind kKind = FsmVarKind::Array;
    FsmVarArray(std::string name, FsmVarKind elementKind) : FsmVariable(std::move(name), FsmVarKind::Array), _elementKind(elementKind) {}

    FsmVarKind ElementKind() const { return _elementKind; }
    std::vector<FsmValue> Values;

    FsmValue Boxed() const override;
    Json ToJson(FieldContext& ctx) const override;
    bool SetFromJson(const Json& value, FieldContext& ctx) override;
    bool CopyFrom(const FsmVariable& other) override;
    std::shared_ptr<FsmVariable> Clone() const override;

private:
    FsmVarKind _elementKind;
};

// Makes an empty variable of a kind (arrays need their element kind).
std::shared_ptr<FsmVariable> MakeFsmVariable(const std::string& name, FsmVarKind kind, FsmVarKind elementKind = FsmVarKind::Int);

class FsmVariables {
public:
    FsmVariables() = default;
    FsmVariables(const FsmVariables&) = delete;
    FsmVariables& operator=(const FsmVariables&) = delete;

    // The variables shared by every machine, for the whole run.
    static FsmVariables& Globals();

    // In declaration order, all kinds.
    const std::vector<std::shared_ptr<FsmVariable>>& All() const { return _all; }
    size_t Count() const { return _all.size(); }

    // Variables of one kind in declaration order (never null entries).
    template <class V> std::vector<V*> OfKind() const {
        std::vector<V*> out;
        for (auto& v : _all)
            if (auto* t = dynamic_cast<V*>(v.get())) out.push_back(t);
        return out;
    }
    std::vector<FsmVarBool*> BoolVariables() const { return OfKind<FsmVarBool>(); }
    std::vector<FsmVarInt*> IntVariables() const { return OfKind<FsmVarInt>(); }
    std::vector<FsmVarFloat*> FloatVariables() const { return OfKind<FsmVarFloat>(); }
    std::vector<FsmVarString*> StringVariables() const { return OfKind<FsmVarString>(); }
    std::vector<FsmVarObject*> ObjectVariables() const { return OfKind<FsmVarObject>(); }
    std::vector<FsmVarVector3*> Vector3Variables() const { return OfKind<FsmVarVector3>(); }
    std::vector<FsmVarColor*> ColorVariables() const { return OfKind<FsmVarColor>(); }
    std::vector<FsmVarArray*> ArrayVariables() const { return OfKind<FsmVarArray>(); }

    // By name (any kind) or by name and kind; null when absent.
    FsmVariable* Find(const std::string& name) const;
    std::shared_ptr<FsmVariable> FindShared(const std::string& name) const;
    template <class V> V* FindAs(const std::string& name) const { return dynamic_cast<V*>(Find(name)); }
    FsmVarBool* FindBool(const std::string& name) const { return FindAs<FsmVarBool>(name); }
    FsmVarInt* FindInt(const std::string& name) const { return FindAs<FsmVarInt>(name); }
    FsmVarFloat* FindFloat(const std::string& name) const { return FindAs<FsmVarFloat>(name); }
    FsmVarString* FindString(const std::string& name) const { return FindAs<FsmVarString>(name); }
    FsmVarObject* FindObject(const std::string& name) const { return FindAs<FsmVarObject>(name); }
    FsmVarVector3* FindVector3(const std::string& name) const { return FindAs<FsmVarVector3>(name); }
    FsmVarColor* FindColor(const std::string& name) const { return FindAs<FsmVarColor>(name); }
    FsmVarArray* FindArray(const std::string& name) const { return FindAs<FsmVarArray>(name); }

    // Adds a variable; refused (null) when the name is taken.
    FsmVariable* Add(std::shared_ptr<FsmVariable> variable);
    template <class V> V* Add(const std::string& name, typename V::ValueType value = {}) {
        return static_cast<V*>(Add(std::make_shared<V>(name, std::move(value))));
    }
    void Clear() { _all.clear(); }
    // Replaces this set with copies of another's variables.
    void CopyFrom(const FsmVariables& other);

    // Reads [{"name", "type", "value", "elementType"?, "display"?}, ...]; a name defined twice is
    // an error.
    bool Read(const Json& list, FieldContext& ctx);

    // The name and kind of one entry of such a list; nothing (and an error) when malformed.
    struct EntryKind {
        std::string name;
        FsmVarKind kind = FsmVarKind::Int;
        FsmVarKind elementKind = FsmVarKind::Int;
        // Whether `v` has this kind (and element kind).
        bool Matches(const FsmVariable& v) const;
    };
    static std::optional<EntryKind> ReadEntryKind(const Json& entry, FieldContext& ctx);
    Json Write(FieldContext& ctx) const;

private:
    std::vector<std::shared_ptr<FsmVariable>> _all;
};

} // namespace Platform
