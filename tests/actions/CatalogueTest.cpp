// The catalogue as content sees it: every registered action is listed in docs/state-machines.md
// with its fields, kinds and defaults; loading refuses unknown fields, wrong kinds and enum values
// outside their members, naming the machine, state and action.

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "actions/MachineCheck.h"
#include "actions/ScriptActions.h"
#include "platform/system/EnumNames.h"
#include "support/ActionTestSupport.h"

using namespace QRN::KX::Actions;
using Platform::Json;

namespace {

// The values leave a gap at 1, so a number can lie between the members and still not be one; the
// load test below uses that with {"Mode": 1}.
enum class ProbeMode : int { Quiet = 0, Loud = 2 };
PLATFORM_ENUM_NAMES(ProbeMode, {ProbeMode::Quiet, "Quiet"}, {ProbeMode::Loud, "Loud"})

class EnumProbe : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Tests.EnumProbe")
public:
    ProbeMode Mode = ProbeMode::Quiet;
    Platform::FsmInt Count;
    // Loud loads without error but has a validation text, which lets the load test show that
    // result.validation is kept apart from result.errors.
    std::string Validate() override { return Mode == ProbeMode::Loud ? "Too loud." : ""; }
    static auto Fields() {
        return std::make_tuple(Platform::Field("Mode", &EnumProbe::Mode), Platform::Field("Count", &EnumProbe::Count));
    }
};

// One table row without its action's name. The texts created and reset are the JSON of the field
// after construction and after OnReset; both stay empty for a type that cannot be created.
struct DocRow {
    std::string field, kind, created, reset;
};

// The rows of the catalogue table, by action, in order.
std::map<std::string, std::vector<DocRow>> ReadCatalogueTable() {
    // A file that does not open is no error here: getline fails at once, the map comes back empty
    // and the first test reports every action as undocumented.
    std::ifstream in(TestSupport::SourceDir() / "docs" / "state-machines.md");
    std::string line;
    bool inTable = false;
    std::map<std::string, std::vector<DocRow>> out;
    // Trims a cell and takes off one pair of backticks, so " `Mode` " becomes Mode. The size check
    // keeps front() and back() off an empty cell and leaves a lone backtick as it is.
    auto cell = [](std::string s) {
        s = std::regex_replace(s, std::regex("^\\s+|\\s+$"), "");
        if (s.size() >= 2 && s.front() == '`' && s.back() == '`') s = s.substr(1, s.size() - 2);
        return s;
    };
    while (std::getline(in, line)) {
        if (line.find("<!-- catalogue:") != std::string::npos) inTable = true;
        if (line.find("<!-- end of catalogue -->") != std::string::npos) break;
        // A row is known by the backtick that opens its first cell, so a heading or separator line
        // inside the markers is passed over.
        if (!inTable || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        // The leading pipe is dropped, or the first cell would be empty and every column would
        // shift by one. "| `A` | `F` | int | `0` | `1` |" splits into exactly A, F, int, 0 and 1,
        // as nothing follows the last pipe; shorter rows are filled up to five cells.
        std::stringstream ss(line.substr(1));
        std::string c;
        while (std::getline(ss, c, '|')) cells.push_back(cell(c));
        while (cells.size() < 5) cells.emplace_back();
        // The lookup makes the entry even when the row names no field, so an action without fields
        // counts as documented, with an empty list.
        auto& rows = out[cells[0]];
        if (!cells[1].empty()) rows.push_back({cells[1], cells[2], cells[3], cells[4]});
    }
    return out;
}

class CatalogueTest : public ActionTests::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // Registered before each test body, because the machines below name the probe only by its
        // type string.
        Platform::RegisterTypes<EnumProbe>();
    }
};

} // namespace

// Compares in both directions: every registered name needs matching rows, and every documented
// name needs a registration. A missing or differing entry is recorded without ending the loop, so
// one run can list the rows of several actions.
TEST_F(CatalogueTest, EveryActionIsDocumentedWithItsFieldsKindsAndDefaults) {
    const auto doc = ReadCatalogueTable();
    const auto& names = ScriptActionTypeNames();
    // With an empty list the loop below would check nothing and the test could pass without having
    // looked at an action.
    ASSERT_FALSE(names.empty());
    Platform::TypeRegistry& registry = Platform::TypeRegistry::Instance();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Platform::TypeInfo* info = registry.Find(name);
        ASSERT_NE(info, nullptr);
        // A new action's values and a reset one's, as the content writes them; a base shows its
        // members' defaults in the members' rows only.
        Json created, reset;
        // A base gives no object, and then created and reset both stay null. From here on
        // created.is_object() tells the two cases apart.
        if (auto action = info->CreateAs<Platform::FsmStateAction>()) {
            Platform::FieldContext ctx;
            created = registry.WriteFields(*action, ctx);
            // The reset works on the same object, so the created values have to be written out
            // before it.
            action->OnReset();
            reset = registry.WriteFields(*action, ctx);
        }
        std::vector<DocRow> expected;
        for (const auto& field : info->fields) {
            DocRow row{field.name, field.kind, "", ""};
            // A text packet is shown by its key; its inserts are filled by the action or the author.
            const auto shown = [&field](const Json& v) {
                // {"Key": "X", "Inserts": [...]} is shown as {"Key":"X"}; a record without a Key
                // is shown whole.
                if (field.kind == "record" && v.is_object() && v.contains("Key")) return Json{{"Key", v["Key"]}}.dump();
                return v.dump();
            };
            if (created.is_object()) {
                row.created = shown(created[field.name]);
                row.reset = shown(reset[field.name]);
            }
            expected.push_back(row);
        }
        // The rows the table should hold, to paste when it does not.
        std::string rows;
        for (const DocRow& r : expected) {
            // These are the backticks that ReadCatalogueTable strips again. A blank value gets
            // none, so its cell stays empty.
            const auto code = [](const std::string& v) { return v.empty() ? std::string() : "`" + v + "`"; };
            rows += "| `" + name + "` | `" + r.field + "` | " + r.kind + " | " + code(r.created) + " | " + code(r.reset) + " |\n";
        }
        // The name alone still makes a row, which reads back as an empty list and so equals the
        // empty expected one.
        if (expected.empty()) rows = "| `" + name + "` | | | | |\n";
        auto it = doc.find(name);
        if (it == doc.end()) {
            ADD_FAILURE() << "not in the catalogue table; its rows:\n" << rows;
            continue;
        }
        const std::vector<DocRow>& have = it->second;
        // The sizes are compared first so that the loop cannot index past the end of expected.
        // Rows are matched by position, so the table must keep the order of registration.
        bool same = have.size() == expected.size();
        for (size_t i = 0; same && i < have.size(); ++i) {
            // For a base only the field name and kind count, since there was no object to take
            // values from.
            same = have[i].field == expected[i].field && have[i].kind == expected[i].kind &&
                   (!created.is_object() || (have[i].created == expected[i].created && have[i].reset == expected[i].reset));
        }
        EXPECT_TRUE(same) << "the table differs from the registration; its rows:\n" << rows;
    }
    // The other direction finds rows left behind by an action that was renamed or removed.
    for (const auto& [name, rows] : doc) EXPECT_NE(registry.Find(name), nullptr) << name << " is documented but not registered";
}

// Every field of every action refuses a value of no kind it takes, and every enum field one that
// is no member; every action refuses a field it does not have.
TEST_F(CatalogueTest, EveryActionRefusesUnknownFieldsWrongKindsAndStrayEnumValues) {
    Platform::TypeRegistry& registry = Platform::TypeRegistry::Instance();
    for (const std::string& name : ScriptActionTypeNames()) {
        const Platform::TypeInfo* info = registry.Find(name);
        auto action = info->CreateAs<Platform::FsmStateAction>();
        if (!action) continue; // a base: its members are checked
        SCOPED_TRACE(name);
        std::vector<std::string> errors;
        Platform::FieldContext ctx;
        // Only the returned bool is tested here; the wording of the messages is checked in the
        // next test.
        ctx.errors = &errors;
        // The value is an ordinary number, so the refusal must come from the name.
        EXPECT_FALSE(registry.ReadFields(*action, Json{{"NoSuchField", 1}}, ctx));
        for (const auto& field : info->fields) {
            SCOPED_TRACE(field.name);
            // An array within an array: a list field that accepts the outer brackets still meets
            // an element of the wrong kind.
            EXPECT_FALSE(registry.ReadFields(*action, Json{{field.name, Json::parse("[[true]]")}}, ctx));
            // A number is a valid way to write an enum, as {"Mode": 2} shows below, so this
            // refusal is about membership and not about kind.
            if (field.kind == "enum") EXPECT_FALSE(registry.ReadFields(*action, Json{{field.name, 987654}}, ctx));
        }
    }
}

TEST_F(CatalogueTest, LoadErrorsNameTheMachineStateAndAction) {
    struct Case {
        const char* name;
        const char* fields;
        // Looked up as a part of the message, so a case may leave out the machine and state, or
        // stop after the field name where the rest of the wording does not matter.
        const char* expected;
    };
    const Case cases[] = {
        {"unknown field", R"({"Moda": 0})",
         R"(Fsm/Probe machine "Quest" state "Deploy" action 1 (QRN.Tests.EnumProbe): unknown field "Moda" of QRN.Tests.EnumProbe)"},
        {"enum value outside the members", R"({"Mode": 1})",
         R"(Fsm/Probe machine "Quest" state "Deploy" action 1 (QRN.Tests.EnumProbe) field "Mode": )"},
        {"enum of the wrong kind", R"({"Mode": "2"})", R"(action 1 (QRN.Tests.EnumProbe) field "Mode": )"},
        {"constant of the wrong kind", R"({"Count": "three"})", R"(action 1 (QRN.Tests.EnumProbe) field "Count": expected an integer)"},
        {"variable of the wrong kind", R"({"Count": {"var": "Flag"}})",
         R"(action 1 (QRN.Tests.EnumProbe) field "Count": wrong kind: variable "Flag" is bool, the field needs int)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The fault goes into the second of two equal actions, so the message has to say "action
        // 1": the index counts from 0, and one stuck at 0 would be noticed. Flag is declared as
        // bool for the case that binds it to an int field.
        Json def = Json::parse(R"({"name": "Quest", "variables": [{"name": "Flag", "type": "bool"}],
            "states": [{"name": "Deploy", "actions": [{"type": "QRN.Tests.EnumProbe"}, {"type": "QRN.Tests.EnumProbe"}]}]})");
        def["states"][0]["actions"][1]["fields"] = Json::parse(k.fields);
        MachineCheckResult result = CheckMachine(def, "Fsm/Probe");
        // One fault must give one message, and errors[0] below needs an entry to exist.
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_NE(result.errors[0].find(k.expected), std::string::npos) << result.errors[0];
        EXPECT_FALSE(result.Ok());
    }
    // Members by number and by name load.
    Json good = Json::parse(R"({"name": "Quest", "states": [{"name": "S", "actions": [
        {"type": "QRN.Tests.EnumProbe", "fields": {"Mode": 2}}, {"type": "QRN.Tests.EnumProbe", "fields": {"Mode": "Quiet"}}]}]})");
    MachineCheckResult result = CheckMachine(good, "Fsm/Probe");
    // The streamed errors[0] is evaluated only when the expectation fails, so the empty list of a
    // good machine is not indexed.
    EXPECT_TRUE(result.Ok()) << result.errors[0];
    // Ok() holds although there is a validation text: validation alone does not make a machine
    // fail to load.
    ASSERT_EQ(result.validation.size(), 1u) << "the validation texts are listed apart";
    // Mode 2 is Loud, so action 0 speaks up; action 1 is Quiet, returns an empty text and adds no
    // entry.
    EXPECT_EQ(result.validation[0], R"(Fsm/Probe machine "Quest" state "S" action 0 (QRN.Tests.EnumProbe): Too loud.)");
}

TEST_F(CatalogueTest, AMachineFileIsCheckedByItsResourcePath) {
    MachineCheckResult missing = CheckMachineFile("Fsm/NoSuchMachine");
    ASSERT_EQ(missing.errors.size(), 1u);
    // No machine was read, so the message can name only the resource path.
    EXPECT_EQ(missing.errors[0], "Fsm/NoSuchMachine: the machine cannot be read");
}

TEST_F(CatalogueTest, TheBasesCannotBeNamedByContent) {
    for (const char* base : {"QRN.KX.Actions.EnemyFixedOrOpenGroupBase", "QRN.KX.Actions.EnemyGroupBaseAction",
                             "QRN.KX.Actions.NodeActionBase", "QRN.KX.Actions.TileActionBase", "QRN.Common.Actions.FocusCameraBase",
                             "QRN.KX.Actions.PerformOnPlayerBase"}) {
        SCOPED_TRACE(base);
        // The action has no fields and gets its type in the next line, so the type is the one
        // thing that can be refused.
        Json def = Json::parse(R"({"name": "Quest", "states": [{"name": "S", "actions": [{}]}]})");
        def["states"][0]["actions"][0]["type"] = base;
        MachineCheckResult result = CheckMachine(def, "x");
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_NE(result.errors[0].find("is not a machine action"), std::string::npos) << result.errors[0];
    }
}
