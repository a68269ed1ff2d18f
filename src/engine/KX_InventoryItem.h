#pragma once
// An entry of the armory: an item model and whether it is selected.

#include <string>

#include "content/KX_InventoryItemModel.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

class KX_InventoryItem {
public:
    explicit KX_InventoryItem(KX_InventoryItemModel* model) : _model(model) {}

    KX_InventoryItemModel* Model() const { return _model; }
    std::string Name() const { return _model ? Platform::Localization::Get(_model->NameKey) : std::string(); }
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool value) { _isSelected = value; }

private:
    KX_InventoryItemModel* _model = nullptr;
    bool _isSelected = false;
};

} // namespace QRN::KX
