/*
 * Collects named assets and turns them into one zip archive held in memory. Add checks a name and
 * stores the content; Build writes a JSON index first, then one entry per item under "assets/",
 * into a libzip buffer whose bytes it copies out once the archive is closed. Build leaves the
 * items in place, so it can be called again. Index and entries follow the order of the Add calls,
 * so the same assets added in another order give different bytes.
 */
#include "platform/assets/packages/PackageWriter.h"

#include <zip.h>

#include "platform/assets/packages/PackageNames.h"
#include "platform/system/JsonRecord.h"

namespace Platform {

namespace {

// 2000-01-01 00:00 UTC: any fixed time keeps rebuilt archives identical.
constexpr time_t kEntryTime = 946684800;

bool AddEntry(zip_t* archive, const std::string& name, const std::string& data, std::string* error) {
    // The last argument 0 tells libzip neither to copy nor to free the data. It is read only when
    // the archive is closed, so the caller's string must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!src) {
        if (error) *error = std::string("cannot add '") + name + "': " + zip_strerror(archive);
        return false;
    }
    zip_int64_t index = zip_file_add(archive, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it still
        // belongs to this function.
        zip_source_free(src);
        if (error) *error = std::string("cannot add '") + name + "': " + zip_strerror(archive);
        return false;
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0);
    return true;
}

} // namespace

bool PackageWriter::Add(const std::string& assetName, PackageAssetType type, std::string content, std::string* error) {
    if (!IsValidAssetName(assetName, error)) return false;
    for (const Item& i : _items) {
        if (i.name == assetName) {
            if (error) *error = "asset '" + assetName + "' is added twice to package '" + _name + "'";
            return false;
        }
    }
    _items.push_back({assetName, type, std::move(content)});
    return true;
}

std::optional<std::vector<uint8_t>> PackageWriter::Build(std::string* error) const {
    Json index;
    index["format"] = _manifest ? kManifestFormatMark : kPackageFormatMark;
    index["version"] = 1;
    index["name"] = _name;
    Json assets = Json::array();
    for (const Item& i : _items) assets.push_back(Json{{"name", i.name}, {"type", PackageAssetTypeName(i.type)}});
    index["assets"] = std::move(assets);
    const std::string indexText = DumpJson(index, true);

    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!sink) {
        if (error) *error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return std::nullopt;
    }
    // The archive takes over one reference and gives it up on close or discard. The extra one
    // taken here keeps the buffer alive, so the finished bytes can be read after zip_close.
    zip_source_keep(sink);
    zip_t* archive = zip_open_from_source(sink, ZIP_TRUNCATE, &zerr);
    if (!archive) {
        if (error) *error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        zip_source_free(sink);
        return std::nullopt;
    }
    zip_error_fini(&zerr);
    bool ok = AddEntry(archive, kPackageIndexEntry, indexText, error);
    // Once an entry fails, the && skips the remaining ones, so the error text keeps the first
    // reason.
    for (const Item& i : _items) ok = ok && AddEntry(archive, "assets/" + i.name, i.content, error);
    if (!ok) {
        zip_discard(archive);
        zip_source_free(sink);
        return std::nullopt;
    }
    // The entries are compressed and written here, from indexText and the stored items. A failed
    // close leaves the archive open, so it has to be discarded as well.
    if (zip_close(archive) != 0) {
        if (error) *error = std::string("cannot write the archive: ") + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(sink);
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    if (zip_source_open(sink) == 0) {
        zip_source_seek(sink, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(sink);
        zip_source_seek(sink, 0, SEEK_SET);
        if (size > 0) {
            out.resize(static_cast<size_t>(size));
            // A short or failed read empties the vector, which joins a failed open or a size of
            // zero in the error case below.
            if (zip_source_read(sink, out.data(), out.size()) != size) out.clear();
        }
        zip_source_close(sink);
    }
    zip_source_free(sink);
    if (out.empty()) {
        if (error) *error = "the archive came out empty";
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<uint8_t>> PackageWriter::BuildManifest(const std::string& name, const AssetPackageManifest& manifest,
                                                                 std::string* error) {
    // The second argument makes Build write kManifestFormatMark into the index instead of
    // kPackageFormatMark.
    PackageWriter writer(name, true);
    writer.Add(kManifestAssetName, PackageAssetType::Manifest, manifest.ToJson());
    return writer.Build(error);
}

} // namespace Platform
