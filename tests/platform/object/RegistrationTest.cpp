#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Reflection.h"

using namespace Platform;

namespace {

class DeclaredMover : public Component {
    PLATFORM_TYPE_NAME("Tests.DeclaredMover")
public:
    float speed = 1.0f;
    std::string label;
    static auto Fields() { return std::make_tuple(Field("speed", &DeclaredMover::speed), Field("label", &DeclaredMover::label)); }
};

// Declares nothing of its own: it is configured with its base's fields.
class DerivedMover : public DeclaredMover {
    PLATFORM_TYPE_NAME("Tests.DerivedMover")
};

class Plain : public Component {
    PLATFORM_TYPE_NAME("Tests.PlainComponent")
};

std::vector<std::string> FieldNames(const char* type) {
    std::vector<std::string> names;
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type))
        for (const auto& f : info->fields) names.push_back(f.name);
    return names;
}

TEST(RegistrationTest, ATypeIsRegisteredWithTheFieldsDeclaredBesideItsMembers) {
    RegisterTypes<DeclaredMover, DerivedMover, Plain>();
    // A second registration (another start-up, another fixture) keeps the first table.
    RegisterTypes<DeclaredMover, DerivedMover, Plain>();
    const std::vector<std::string> declared = {"speed", "label"};
    EXPECT_EQ(FieldNames("Tests.DeclaredMover"), declared);
    EXPECT_EQ(FieldNames("Tests.DerivedMover"), declared);
    ASSERT_NE(TypeRegistry::Instance().Find("Tests.PlainComponent"), nullptr);
    EXPECT_TRUE(FieldNames("Tests.PlainComponent").empty());

    DerivedMover mover;
    FieldContext ctx;
    std::vector<std::string> errors;
    ctx.errors = &errors;
    EXPECT_TRUE(TypeRegistry::Instance().ReadFields(mover, Json{{"speed", 2.5}, {"label", "fast"}}, ctx));
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(mover.speed, 2.5f);
    EXPECT_EQ(mover.label, "fast");
}

} // namespace
