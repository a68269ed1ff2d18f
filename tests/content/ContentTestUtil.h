#pragma once
// Builds content databases from inline JSON texts (resource path -> file text).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/KX_ContentLoader.h"

namespace ContentTest {

struct Loaded {
    std::shared_ptr<QRN::KX::KX_Database> db;
    std::vector<std::string> problems;
};

// `records` maps a kind to the JSON array text of its records; the root lists `rootLists`.
inline Loaded LoadInline(const std::map<std::string, std::string>& records, const std::string& rootLists = "") {
    std::map<std::string, std::string> files;
    std::string list;
    for (const auto& [kind, array] : records) {
        files["Db/" + kind] = "{\"kind\": \"" + kind + "\", \"records\": " + array + "}";
        list += (list.empty() ? "\"Db/" : ", \"Db/") + kind + "\"";
    }
    files["Db/Root"] = "{\"kind\": \"Database\", \"files\": [" + list + "]" + (rootLists.empty() ? "" : ", " + rootLists) + "}";
    Loaded out;
    out.db = QRN::KX::KX_ContentLoader::Load(
        [files](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        },
        "Db/Root", &out.problems);
    return out;
}

} // namespace ContentTest
