#pragma once
// A mini-quest record. Read by nothing in the app; kept so the content can carry it.

#include <vector>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_ProductModel;

class KX_MiniQuestModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_MiniQuestModel")
public:
    std::vector<KX_ProductModel*> RequiredProducts;
    bool IsBossEncounter = false;
    RuntimeSceneObject ObjectTemplate;
};
PLATFORM_JSON_RECORD(KX_MiniQuestModel, RequiredProducts, IsBossEncounter, ObjectTemplate)

} // namespace QRN::KX
