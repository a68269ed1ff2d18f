#pragma once
// A survivor record of a campaign: the hero it belongs to and its pairs of text keys.

#include <string>
#include <vector>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_HeroModel;

class KX_SurvivorModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SurvivorModel")
public:
    struct Entry {
        std::string A;
        std::string B;
    };

    KX_HeroModel* AssociatedModel = nullptr;
    std::vector<Entry> Entries;
};
PLATFORM_JSON_RECORD(KX_SurvivorModel::Entry, A, B)
PLATFORM_JSON_RECORD(KX_SurvivorModel, AssociatedModel, Entries)

} // namespace QRN::KX
