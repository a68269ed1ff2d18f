#pragma once
// Assets loaded from the app's resources: shared, alive while anything holds them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    virtual const char* Kind() const = 0;

private:
    std::string _path;
};

// Text and raw bytes (.txt, .csv, .bytes, .json read as text).
class TextAsset : public Asset {
public:
    const char* Kind() const override { return "text"; }
    std::string text;
    const std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(text.begin(), text.end()); }
};

// A parsed JSON data asset (.json).
class JsonAsset : public Asset {
public:
    const char* Kind() const override { return "json"; }
    nlohmann::ordered_json data;
};

// An object template (.json with a "name"/"components"/"children" tree, or a scene's "objects").
class TemplateAsset : public Asset {
public:
    const char* Kind() const override { return "template"; }
    nlohmann::ordered_json tree;
};

using AssetPtr = std::shared_ptr<Asset>;

} // namespace Platform
