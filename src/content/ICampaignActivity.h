#pragma once
// What a world-map location offers: a mission or a task.

#include <string>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_CampaignLocationModel;

class ICampaignActivity {
public:
    virtual ~ICampaignActivity() = default;
    virtual std::string GetNameKey() const = 0;
    virtual std::string GetDescriptionKey() const = 0;
    virtual RuntimeTexture* GetImage() = 0;
    virtual KX_CampaignLocationModel* GetLocation() const = 0;
    virtual void UnloadRuntimeAssets() = 0;
};

} // namespace QRN::KX
