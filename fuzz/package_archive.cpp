// Package archives: any bytes either open as a package, whose every asset then reads or is
// refused, or are refused with a message.

#include <typeindex>

#include "FuzzSupport.h"
#include "platform/assets/packages/AssetPackage.h"
#include "platform/assets/resources/Asset.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto package = Platform::AssetPackage::LoadFromMemory(std::vector<uint8_t>(data, data + size), error);
    if (!package) {
        Fuzz::Check(!error.empty(), "a refused archive says why");
        return 0;
    }
    for (const std::string& name : package->GetAllAssetNames()) {
        Fuzz::Check(package->Contains(name), "a listed asset is contained");
        (void)package->LoadAsset<Platform::Asset>(name);
    }
    package->Unload();
    return 0;
}
