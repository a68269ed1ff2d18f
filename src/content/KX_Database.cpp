// The two direct look-ups of the content root.

#include <string>

#include "content/KX_Database.h"

namespace QRN::KX {

KX_CampaignModel* KX_Database::GetCampaign(const std::string& id) const {
    for (KX_CampaignModel* c : Campaigns)
        if (c && c->Id() == id) return c;
    return nullptr;
}

KX_ProductModel* KX_Database::GetProductByCode(const std::string& code) const {
    for (KX_ProductModel* p : Products)
        if (p && p->Code == code) return p;
    return nullptr;
}

} // namespace QRN::KX
