#pragma once
// How a content record's fields are read: each record type's field table (beside its class) is
// walked, and each field is read by the reading its member's type calls for.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentReader.h"

namespace QRN::KX::detail {

// A text named "…Key" is a key of the text tables (NameKey, DescriptionKey, Key); others are plain.
inline void ReadField(ContentReader& r, const char* name, std::string& out) {
    if (std::string_view(name).ends_with("Key")) r.TextKey(name, out);
    else r.Str(name, out);
}
inline void ReadField(ContentReader& r, const char* name, std::vector<std::string>& out) { r.Strs(name, out); }
inline void ReadField(ContentReader& r, const char* name, bool& out) { r.Bool(name, out); }
inline void ReadField(ContentReader& r, const char* name, int& out) { r.Int(name, out); }
inline void ReadField(ContentReader& r, const char* name, unsigned int& out) { r.UInt(name, out); }
inline void ReadField(ContentReader& r, const char* name, float& out) { r.Float(name, out); }
inline void ReadField(ContentReader& r, const char* name, LocalizationPacket& out) { r.TextKey(name, out.Key); }
template <Platform::NamedEnum E>
void ReadField(ContentReader& r, const char* name, E& out) { r.Enum(name, out); }
template <Platform::NamedEnum E>
void ReadField(ContentReader& r, const char* name, std::vector<E>& out) { r.Enums(name, out); }
template <class A>
void ReadField(ContentReader& r, const char* name, Common::RuntimeAsset<A>& out) { r.Asset(name, out); }
template <class A>
void ReadField(ContentReader& r, const char* name, std::vector<Common::RuntimeAsset<A>>& out) { r.Assets(name, out); }
template <class A>
void ReadField(ContentReader& r, const char* name, std::shared_ptr<A>& out) { r.LoadedAsset(name, out); }
template <ContentRecord T>
void ReadField(ContentReader& r, const char* name, T*& out) { r.Ref(name, out); }
template <ContentRecord T>
void ReadField(ContentReader& r, const char* name, std::vector<T*>& out) { r.Refs(name, out); }
template <Platform::Record R>
    requires(!ContentRecord<R>)
void ReadField(ContentReader& r, const char* name, R& out) { r.Table(name, out); }
template <Platform::Record R>
void ReadField(ContentReader& r, const char* name, std::vector<R>& out) { r.Tables(name, out); }

// Every field of a record (or of the root's lists), as its table lists them.
template <Platform::Record T>
void ReadFields(ContentReader& r, T& record) {
    size_t index = 0;
    Platform::ForEachField<T>([&](const auto& field) {
        r.At(index++);
        ReadField(r, field.name, record.*field.member);
    });
}

} // namespace QRN::KX::detail
