/*
 * Holds the table of reflected types and uses it to move field values between objects and JSON. A
 * type is found by name or by its C++ type, and each FieldInfo's own read and write functions do
 * the conversion. Problems go through FieldContext::Error, which adds the current location and
 * either collects the line or logs it.
 */
#include "platform/object/Reflection.h"
#include "platform/system/NearestName.h"

#include "platform/system/Log.h"

namespace Platform {

void FieldContext::Error(const std::string& message) const {
    std::string line = where.empty() ? message : where + ": " + message;
    if (errors) {
        errors->push_back(line);
    } else {
        Log::Error(line);
    }
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// Register has made sure the name is new: registering twice (several test fixtures, several
// start-ups) keeps the first table.
void TypeRegistry::Add(TypeInfo info) {
    _byType[info.type] = info.name;
    // Copied first, because `info` is moved from in the call that also needs the key.
    std::string name = info.name;
    _byName.emplace(name, std::move(info));
}

// A field the target already has wins over one of the same name in the source. Does nothing unless
// both types are registered.
void TypeRegistry::AppendFields(const std::string& fullName, const std::string& fromType) {
    auto to = _byName.find(fullName);
    auto from = _byName.find(fromType);
    if (to == _byName.end() || from == _byName.end()) return;
    for (auto& f : from->second.fields)
        if (!to->second.FindField(f.name)) to->second.fields.push_back(f);
}

const TypeInfo* TypeRegistry::Find(const std::string& fullName) const {
    auto it = _byName.find(fullName);
    return it == _byName.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, info] : _byName) out.push_back(name);
    return out;
}

// Looks up the object's dynamic type, so a base reference still gets the derived type's fields. A
// bad field doesn't stop the rest: false can mean a partly filled target, and fields absent from
// the JSON keep their values.
bool TypeRegistry::ReadFields(Reflectable& target, const Json& fields, FieldContext& ctx) const {
    const TypeInfo* info = Find(std::type_index(typeid(target)));
    if (!info) {
        ctx.Error(std::string("type ") + target.TypeName() + " is not registered");
        return false;
    }
    if (!fields.is_object()) {
        ctx.Error("fields must be an object");
        return false;
    }
    bool ok = true;
    const std::string where = ctx.where;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        if (!f) {
            // Drops the suffix left by the previous field, which would otherwise be blamed for
            // this key.
            ctx.where = where;
            std::vector<std::string> known;
            for (const FieldInfo& field : info->fields) known.push_back(field.name);
            ctx.Error("unknown field \"" + it.key() + "\" of " + info->name + DidYouMean(it.key(), known));
            ok = false;
            continue;
        }
        ctx.where.assign(where).append(" field \"").append(it.key()).append("\"");
        try {
            if (!f->read(target, it.value(), ctx)) ok = false;
        } catch (const std::exception& e) {
            // A throwing read becomes an ordinary error, so later fields are still read and
            // `where` is still restored below.
            ctx.Error(std::string("wrong kind of value (") + f->kind + "): " + e.what());
            ok = false;
        }
    }
    ctx.where = where;
    return ok;
}

Json TypeRegistry::WriteFields(const Reflectable& source, FieldContext& ctx) const {
    Json out = Json::object();
    const TypeInfo* info = Find(std::type_index(typeid(source)));
    // An unregistered type gives an empty object and no error, unlike ReadFields.
    if (!info) return out;
    for (auto& f : info->fields) out[f.name] = f.write(source, ctx);
    return out;
}

} // namespace Platform
