/*
 * Gives each stock action a QRN.Common.Actions type name through an otherwise empty subclass.
 * Fields and behaviour are inherited, so a change in a stock base reaches its subclass directly.
 */
#pragma once
// The package's stock actions under the names the scripts use; each is its stock base unchanged.

#include "platform/fsm/StockActions.h"

namespace QRN::Common::Actions {

// The base is written with its namespace because the derived class has the same simple name, here
// and in the classes below.
class BoolAllTrue : public Platform::Actions::BoolAllTrue {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.BoolAllTrue")
};
class CheckAllTrue : public Platform::Actions::CheckAllTrue {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.CheckAllTrue")
};
class CheckAnyTrue : public Platform::Actions::CheckAnyTrue {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.CheckAnyTrue")
};
class CheckBool : public Platform::Actions::CheckBool {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.CheckBool")
};
class FinishFSM : public Platform::Actions::FinishFSM {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.FinishFSM")
};
class RandomEvent : public Platform::Actions::RandomEvent {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.RandomEvent")
};
class RandomInt : public Platform::Actions::RandomInt {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.RandomInt")
};
// Unrelated to SendRandomEventGrabbag, which derives from FsmStateAction directly and keeps its
// own Memory mask.
class SendRandomEvent : public Platform::Actions::SendRandomEvent {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.SendRandomEvent")
};
class SetBool : public Platform::Actions::SetBool {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.SetBool")
};

} // namespace QRN::Common::Actions
