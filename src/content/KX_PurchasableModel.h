#pragma once
// What can be bought: a campaign id and its "new" mark.

#include <string>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_PurchasableModel {
public:
    virtual ~KX_PurchasableModel() = default;
    const std::string& Id() const { return _id; }
    bool IsNew() const { return _isNew; }

private:
    friend class detail::ContentLoad;
    std::string _id;
    bool _isNew = false;
};

} // namespace QRN::KX
