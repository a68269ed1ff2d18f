#pragma once
// Template and machine fields that name content models: written as "Kind:id" ("EnemyGroup:12"),
// read from that form or from the bare id (a code for products, an id text for campaigns).
// They resolve against the current database.

#include <string>

#include "content/ContentKinds.h"
#include "platform/object/Reflection.h"

namespace Platform {

template <class T>
    requires QRN::KX::ContentRecord<T> && (!std::is_same_v<T, QRN::KX::KX_CampaignLocationModel>)
struct FieldCodec<T*> {
    static std::string Kind() { return std::string("model:") + QRN::KX::ContentKind<T>::Name; }

    static bool Read(const Json& j, T*& v, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        const std::string kind = QRN::KX::ContentKind<T>::Name;
        std::string key;
        if (j.is_number_integer()) {
            long long id = 0;
            if (!Platform::ReadJsonNumber(j, id)) return ctx.Error("expected a " + kind + " id"), false;
            key = std::to_string(id);
        } else if (j.is_string()) {
            key = j.get<std::string>();
            const size_t colon = key.find(':');
            if (colon != std::string::npos) {
                if (key.substr(0, colon) != kind) return ctx.Error("wrong kind: " + key + " where a " + kind + " is expected"), false;
                key = key.substr(colon + 1);
            }
        } else {
            return ctx.Error("expected a " + kind + " id"), false;
        }
        auto db = QRN::KX::KX_Database::Current();
        if (!db) return ctx.Error("no content database is loaded to find " + kind + ":" + key), false;
        v = db->template Find<T>(kind, key);
        if (!v) return ctx.Error("no such content: " + kind + ":" + key), false;
        return true;
    }

    static Json Write(T* const& v, FieldContext&) {
        if (!v) return nullptr;
        return std::string(QRN::KX::ContentKind<T>::Name) + ":" + QRN::KX::ContentKey(*v);
    }
};

} // namespace Platform
