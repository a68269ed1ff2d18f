/*
 * Checks how component types get into the type registry and how their field tables then drive
 * reading from JSON. A type lists its fields in a static function, registration stores them under
 * the type's name, and reading looks up the table by the type of the component it is given. The
 * registry is shared by all the tests here, so each type name belongs to this process and the
 * first table registered for it stays.
 */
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

// An unknown type and a type without fields both give an empty list, so a test that must tell them
// apart also checks the registry itself.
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
    // Each type was registered twice, so an appended second table would show up here as repeated
    // names.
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

// A type that takes its base's fields by AppendFields (a stock type under a name of its own).
class AppendedMover : public DeclaredMover {
    PLATFORM_TYPE_NAME("Tests.AppendedMover")
public:
    // With the base's fields appended there are two members for the name label, and only one of
    // them may answer to the JSON key.
    std::string label; // hides the base's field of the same name
    int lane = 0;
    static auto Fields() { return std::make_tuple(Field("lane", &AppendedMover::lane), Field("label", &AppendedMover::label)); }
};

TEST(RegistrationTest, AppendingABasesFieldsTwiceAddsEachOnceAndKeepsTheTypesOwn) {
    RegisterTypes<DeclaredMover, AppendedMover>();
    auto& registry = TypeRegistry::Instance();
    for (int i = 0; i < 2; ++i) {
        registry.AppendFields("Tests.AppendedMover", "Tests.DeclaredMover");
        registry.AppendFields("Tests.AppendedMover", "Tests.NoSuchType"); // nothing to take: no change
        registry.AppendFields("Tests.NoSuchType", "Tests.DeclaredMover");
        // The type's own fields stay in front, and the base adds only speed because label is
        // already taken. The second round must leave the same three names.
        EXPECT_EQ(FieldNames("Tests.AppendedMover"), (std::vector<std::string>{"lane", "label", "speed"})) << "after call " << i + 1;
    }
    // Appending to an unknown name must not create an entry for it.
    EXPECT_EQ(registry.Find("Tests.NoSuchType"), nullptr);

    AppendedMover mover;
    FieldContext ctx;
    std::vector<std::string> errors;
    ctx.errors = &errors;
    EXPECT_TRUE(registry.ReadFields(mover, Json{{"speed", 3.0}, {"label", "own"}, {"lane", 2}}, ctx));
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(mover.speed, 3.0f);
    EXPECT_EQ(mover.label, "own");
    EXPECT_EQ(mover.DeclaredMover::label, "") << "the type's own field is read, not its base's";
    EXPECT_EQ(mover.lane, 2);
}

// Counts how often its field table is built.
class CountedMover : public Component {
    PLATFORM_TYPE_NAME("Tests.CountedMover")
public:
    // Shared by the whole class and never reset, so the exact count of 1 relies on no other test
    // registering this type.
    static inline int tablesBuilt = 0;
    float speed = 0;
    int lane = 0;
    static auto Fields() {
        ++tablesBuilt;
        return std::make_tuple(Field("speed", &CountedMover::speed));
    }
};

TEST(RegistrationTest, ARepeatRegistrationBuildsNoSecondTableAndKeepsTheFirst) {
    RegisterTypes<CountedMover>();
    auto& registry = TypeRegistry::Instance();
    const TypeInfo* first = registry.Find("Tests.CountedMover");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CountedMover::tablesBuilt, 1);

    RegisterTypes<CountedMover>();
    RegisterTypes<CountedMover, Plain>();
    // Given another table outright, the registry keeps the first one as well.
    RegisterType<CountedMover>(Field("lane", &CountedMover::lane));
    EXPECT_EQ(CountedMover::tablesBuilt, 1) << "a repeat built a table only to throw it away";
    // The same address shows that the entry was not replaced, so pointers obtained before a
    // repeated registration remain usable.
    EXPECT_EQ(registry.Find("Tests.CountedMover"), first);
    EXPECT_EQ(FieldNames("Tests.CountedMover"), std::vector<std::string>{"speed"});
}

} // namespace
