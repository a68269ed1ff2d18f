#pragma once
// Perils for tests and benchmarks: models with ids of their own that run a machine given as JSON
// (the bundled perils have no machines).

#include <memory>
#include <utility>
#include <vector>

#include "content/KX_PerilModel.h"
#include "content/KX_UserCollectionManager.h"
#include "platform/fsm/FsmTemplate.h"
#include "platform/system/Json.h"

namespace MissionTests {

using namespace QRN::KX;

// A machine template reference that is already loaded.
struct LoadedTemplate : QRN::Common::RuntimeFsmTemplate {
    explicit LoadedTemplate(std::shared_ptr<Platform::FsmTemplate> loaded) {
        Path = "Tests/Peril";
        _cachedAsset = std::move(loaded);
    }
};

struct TestPeril : KX_PerilModel {
    explicit TestPeril(int id) { SetId(id); }
};

// The owned perils become the given ones, each running the machine.
inline void OwnPerils(std::vector<KX_PerilModel*> perils, const Platform::Json& machineDefinition) {
    auto machine = std::make_shared<Platform::FsmTemplate>();
    machine->definition = machineDefinition;
    for (KX_PerilModel* peril : perils) peril->Template = LoadedTemplate(machine);
    KX_UserCollectionManager::GetPerils(true) = std::move(perils);
}

} // namespace MissionTests
