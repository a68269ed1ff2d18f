// Package manifests: a text either reads, and what it writes reads back to the same manifest,
// or is refused with a message.

#include "FuzzSupport.h"
#include "platform/assets/packages/AssetPackage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto manifest = Platform::AssetPackageManifest::Parse(Fuzz::Text(data, size), error);
    if (!manifest) {
        Fuzz::Check(!error.empty(), "a refused manifest says why");
        return 0;
    }
    const std::string written = manifest->ToJson();
    auto again = Platform::AssetPackageManifest::Parse(written, error);
    Fuzz::Check(again != nullptr, [&] { return "a written manifest reads back: " + error; });
    Fuzz::Check(again->ToJson() == written, "a written manifest reads back equal");
    Fuzz::Check(again->GetAllAssetPackages() == manifest->GetAllAssetPackages(), "the same packages");
    return 0;
}
