#pragma once
// The party's shared items as scripts give, take and test them, and the players' pick of one item
// on the party-assets page.

#include <string>

#include "content/ContentCodecs.h"
#include "content/KX_InventoryItemModel.h"
#include "platform/fsm/FsmStateAction.h"

namespace QRN::KX::Actions {

// One more copy of the item; finishes.
class AddItemToInventory : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AddItemToInventory")
public:
    KX_InventoryItemModel* Item = nullptr;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() { return std::make_tuple(Platform::Field("Item", &AddItemToInventory::Item)); }
};

// One copy of the item, or without one the first item of the id ItemId; the armory's views follow
// while it is open. Finishes.
class RemoveItemFromInventory : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.RemoveItemFromInventory")
public:
    KX_InventoryItemModel* Item = nullptr;
    Platform::FsmInt ItemId;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Item", &RemoveItemFromInventory::Item), Field("ItemId", &RemoveItemFromInventory::ItemId));
    }
};

// InInventory or NotInInventory; it leaves its state only by that event.
class IsItemInInventory : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.IsItemInInventory")
public:
    static constexpr const char* kNoItem = "Item cannot be null";
    KX_InventoryItemModel* Item = nullptr;
    Platform::FsmEvent* InInventory = nullptr;
    Platform::FsmEvent* NotInInventory = nullptr;

    void OnEnter() override;
    std::string Validate() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Item", &IsItemInInventory::Item), Field("InInventory", &IsItemInInventory::InInventory),
                               Field("NotInInventory", &IsItemInInventory::NotInInventory));
    }
};

// Opens the party-assets page for the players to pick one item. Once the page has closed it stores
// the pick's id (negative for none) and sends ConfirmEvent or CancelEvent, every frame until its
// state is left; it never finishes.
class ChooseItemInInventory : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ChooseItemInInventory")
public:
    Platform::FsmInt StoreResult;
    Platform::FsmEvent* CancelEvent = nullptr;
    Platform::FsmEvent* ConfirmEvent = nullptr;

    void OnEnter() override;
    void OnUpdate() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("StoreResult", &ChooseItemInInventory::StoreResult), Field("CancelEvent", &ChooseItemInInventory::CancelEvent),
                               Field("ConfirmEvent", &ChooseItemInInventory::ConfirmEvent));
    }
};

} // namespace QRN::KX::Actions
