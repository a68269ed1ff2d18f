#include "platform/fsm/FsmRegistration.h"

#include "platform/fsm/StateMachineComponent.h"
#include "platform/fsm/StockActions.h"

namespace Platform {
namespace {
template <class T>
void RegisterBoolListTest() {
    using Actions::BoolListTest;
    RegisterType<T>(Field("boolVariables", &BoolListTest::boolVariables), Field("sendEvent", &BoolListTest::sendEvent),
                    Field("storeResult", &BoolListTest::storeResult), Field("everyFrame", &BoolListTest::everyFrame));
}
} // namespace

void RegisterFsmTypes() {
    using namespace Actions;
    StateMachineComponent::Register();

    RegisterBoolListTest<BoolAllTrue>();
    RegisterBoolListTest<CheckAllTrue>();
    RegisterBoolListTest<CheckAnyTrue>();
    RegisterType<CheckBool>(Field("boolVariable", &CheckBool::boolVariable), Field("isTrue", &CheckBool::isTrue),
                            Field("isFalse", &CheckBool::isFalse), Field("everyFrame", &CheckBool::everyFrame));
    RegisterType<FinishFSM>();
    RegisterType<RandomEvent>(Field("delay", &RandomEvent::delay), Field("noRepeat", &RandomEvent::noRepeat));
    RegisterType<RandomInt>(Field("min", &RandomInt::min), Field("max", &RandomInt::max), Field("storeResult", &RandomInt::storeResult),
                            Field("inclusiveMax", &RandomInt::inclusiveMax), Field("noRepeat", &RandomInt::noRepeat));
    RegisterType<SendRandomEvent>(Field("events", &SendRandomEvent::events), Field("weights", &SendRandomEvent::weights),
                                  Field("delay", &SendRandomEvent::delay));
    RegisterType<SetBool>(Field("gameObject", &SetBool::gameObject), Field("fsmName", &SetBool::fsmName),
                          Field("variableName", &SetBool::variableName), Field("setValue", &SetBool::setValue),
                          Field("everyFrame", &SetBool::everyFrame));

    RegisterType<SetIntValue>(Field("intVariable", &SetIntValue::variable), Field("intValue", &SetIntValue::value),
                              Field("everyFrame", &SetIntValue::everyFrame));
    RegisterType<SetFloatValue>(Field("floatVariable", &SetFloatValue::variable), Field("floatValue", &SetFloatValue::value),
                                Field("everyFrame", &SetFloatValue::everyFrame));
    RegisterType<SetBoolValue>(Field("boolVariable", &SetBoolValue::variable), Field("boolValue", &SetBoolValue::value),
                               Field("everyFrame", &SetBoolValue::everyFrame));
    RegisterType<SetStringValue>(Field("stringVariable", &SetStringValue::variable), Field("stringValue", &SetStringValue::value),
                                 Field("everyFrame", &SetStringValue::everyFrame));
    RegisterType<IntAdd>(Field("intVariable", &IntAdd::variable), Field("add", &IntAdd::add), Field("everyFrame", &IntAdd::everyFrame));
    RegisterType<FloatAdd>(Field("floatVariable", &FloatAdd::variable), Field("add", &FloatAdd::add),
                           Field("perSecond", &FloatAdd::perSecond), Field("everyFrame", &FloatAdd::everyFrame));
    RegisterType<IntCompare>(Field("integer1", &IntCompare::integer1), Field("integer2", &IntCompare::integer2),
                             Field("equal", &IntCompare::equal), Field("lessThan", &IntCompare::lessThan),
                             Field("greaterThan", &IntCompare::greaterThan), Field("everyFrame", &IntCompare::everyFrame));
    RegisterType<FloatCompare>(Field("float1", &FloatCompare::float1), Field("float2", &FloatCompare::float2),
                               Field("tolerance", &FloatCompare::tolerance), Field("equal", &FloatCompare::equal),
                               Field("lessThan", &FloatCompare::lessThan), Field("greaterThan", &FloatCompare::greaterThan),
                               Field("everyFrame", &FloatCompare::everyFrame));
    RegisterType<StringCompare>(Field("stringVariable", &StringCompare::stringVariable), Field("compareTo", &StringCompare::compareTo),
                                Field("equalEvent", &StringCompare::equalEvent), Field("notEqualEvent", &StringCompare::notEqualEvent),
                                Field("storeResult", &StringCompare::storeResult), Field("everyFrame", &StringCompare::everyFrame));
    RegisterType<SendEvent>(Field("eventTarget", &SendEvent::eventTarget), Field("sendEvent", &SendEvent::sendEvent),
                            Field("delay", &SendEvent::delay));
    RegisterType<Wait>(Field("time", &Wait::time), Field("finishEvent", &Wait::finishEvent), Field("realTime", &Wait::realTime));
    RegisterType<NextFrameEvent>(Field("sendEvent", &NextFrameEvent::sendEvent));

    if (Resources* r = Resources::Current()) FsmTemplate::RegisterLoader(*r);
}

} // namespace Platform
