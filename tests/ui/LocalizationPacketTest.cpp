// Packets: each insert rendered, compact values rendered again, format errors, labels.

#include <gtest/gtest.h>

#include "content/GameTestSupport.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/KX_LocalizationPacket.h"
#include "ui/UILocalizationPacket.h"

using namespace GameTests;
using QRN::Common::LocalizationPacket;
using Filter = LocalizationFilterType;

namespace {

// Replaces the text table for each test with a small English and German one. Its rows stand for
// the cases a packet can meet: one placeholder, two, a gap in the numbering, six placeholders, a
// brace that never closes, and a text with none.
class LocalizationPacketTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseTexts("KEY,English,German\n"
                 "UI_ONE,<{0}>,<{0}>\n"
                 "UI_TWO,{0} and {1},{0} und {1}\n"
                 "UI_GAP,{0} {0} {3},{0} {0} {3}\n"
                 "UI_SIX,{0}{1}{2}{3}{4}{5},x\n"
                 "UI_BAD,{0} {x,x\n"
                 "UI_PLAIN,Plain,Schlicht\n"
                 "ALLY_MILITIA_NAME,Militia,Miliz\n"
                 "HERO_KAEL_NAME,Kael,Kael-de\n"
                 "ENEMY_RAIDER,raider,Räuber\n"
                 "ENEMY_RAIDERS,raiders,Räuber-pl\n"
                 "UI_BLUE,blue,blau\n");
    }
    // Fills only insert 0, because UI_ONE has a single placeholder. Its angle brackets make an
    // insert that renders empty visible as "<>", while a failed resolve would leave LocalizedValue
    // as it was. The fill has to run before ResolveArguments, which reads the insert and writes
    // the text returned here.
    std::string Render(Filter filter, const std::function<void(KX_LocalizationPacket::PacketInsert&)>& fill) {
        KX_LocalizationPacket packet("UI_ONE", filter);
        fill(packet.Inserts[0]);
        packet.ResolveArguments();
        return packet.LocalizedValue;
    }
};

} // namespace

TEST_F(LocalizationPacketTest, EachInsertTypeRenders) {
    // The four players matter below: a gold amount multiplied by the player count is multiplied by
    // 4.
    NewGame(4);
    auto militia = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(1, false), 0, 0, false);
    KX_GameData::AddAllyToMission(militia);
    auto boolVar = std::make_shared<Platform::FsmVarBool>("B", true);
    auto stringVar = std::make_shared<Platform::FsmVarString>("S", "UI_PLAIN");
    struct Case {
        Filter filter;
        std::function<void(KX_LocalizationPacket::PacketInsert&)> fill;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {Filter::Variable_Bool, [&](auto& i) { i.VariableBool.SetVariable(boolVar); }, "<true>"},
        {Filter::Variable_Bool, [](auto&) {}, "<false>"},
        {Filter::Variable_Int, [](auto& i) { i.VariableInt.SetConstant(4); i.Delta = 3; }, "<7>"},
        // Script integers wrap as the scripts' own arithmetic does.
        {Filter::Variable_Int, [](auto& i) { i.VariableInt.SetConstant(2147483647); i.Delta = 1; }, "<-2147483648>"},
        {Filter::GoldAmount, [](auto& i) { i.GoldAmount.SetConstant(1 << 30); i.MultiplyByPlayerCount = true; }, "<0>"},
        {Filter::Variable_String, [&](auto& i) { i.VariableString.SetVariable(stringVar); }, "<Plain>"},
        {Filter::Variable_String, [](auto&) {}, "<(String Variable)>"},
        {Filter::EnemyGroup, [](auto&) {}, "<(Enemy Group)>"},
        {Filter::PlayerIndex, [](auto& i) { i.PlayerIndex.SetConstant(0); }, "<Kael>"},
        {Filter::PlayerIndex, [](auto& i) { i.PlayerIndex.SetConstant(7); }, "<(Hero HeroName)>"},
        {Filter::PlayerIndex, [](auto& i) { i.PlayerIndex.SetConstant(0); i.PlayerField = PlayerFieldType::Class; }, "<(Hero Class)>"},
        {Filter::PlayerIndex, [](auto&) {}, "<(Hero HeroName)>"},
        {Filter::GoldAmount, [](auto& i) { i.GoldAmount.SetConstant(3); i.MultiplyByPlayerCount = true; }, "<12>"},
        {Filter::LocalizationKey, [](auto& i) { i.LocalizationKey = LocalizationPacket("UI_PLAIN"); }, "<Plain>"},
        {Filter::RawText, [](auto& i) { i.RawText = "raw {1}"; }, "<raw {1}>"},
        {Filter::AllyIndex, [](auto& i) { i.VariableInt.SetConstant(0); }, "<Militia>"},
        {Filter::AllyIndex, [](auto& i) { i.VariableInt.SetConstant(1); }, "<>"},
        {static_cast<Filter>(7), [](auto&) {}, "<>"},
    };
    // Several cases share a filter, so the printed number only narrows a failure down; the
    // expected text tells which case it was.
    for (const auto& c : cases) EXPECT_EQ(Render(c.filter, c.fill), c.shown) << static_cast<int>(c.filter);

    // With every hero wounded the random pick has no candidate, and the insert must come out
    // empty. Healing just one afterwards leaves a single candidate, which makes the random result
    // predictable.
    for (auto& player : *KX_GameData::Players()) player->Hero->SetStatus(KX_Hero::HeroStatus::Wounded);
    EXPECT_EQ(Render(Filter::RandomHero, [](auto&) {}), "<>") << "no healthy hero";
    (*KX_GameData::Players())[0]->Hero->SetStatus(KX_Hero::HeroStatus::Normal);
    EXPECT_EQ(Render(Filter::RandomHero, [](auto&) {}), "<Kael>");
}

// Checks which inserts are looked up again when a compact value is rendered, and which were fixed
// when it was stored. The filter decides which of the other arguments counts: the number for a
// player or a bool, the string for a key or an enemy group.
TEST_F(LocalizationPacketTest, CompactValuesFollowTheLanguageWhereTheyShould) {
    NewGame(2);
    // Both strings are rendered while the language is still English. They are plain copies, so the
    // switch below must not change them; only a new call gives the German text.
    const std::string kael = KX_LocalizationPacket::DecompressInsert(static_cast<int>(Filter::PlayerIndex), 0, "", 0);
    const std::string key = KX_LocalizationPacket::DecompressInsert(static_cast<int>(Filter::LocalizationKey), 0, "UI_PLAIN", 0);
    Platform::Localization::SetLanguage("German");
    EXPECT_EQ(kael, "Kael");
    EXPECT_EQ(KX_LocalizationPacket::DecompressInsert(static_cast<int>(Filter::PlayerIndex), 0, "", 0), "Kael-de");
    EXPECT_EQ(KX_LocalizationPacket::DecompressInsert(static_cast<int>(Filter::LocalizationKey), 0, "UI_PLAIN", 0), "Schlicht");
    // A group carries its finished name in the string argument, so no language lookup takes place
    // and the name comes back unchanged.
    EXPECT_EQ(KX_LocalizationPacket::DecompressInsert(static_cast<int>(Filter::EnemyGroup), 0, "Raiders", 0), "Raiders");
    EXPECT_EQ(KX_LocalizationPacket::DecompressInsert(static_cast<int>(Filter::Variable_Bool), 1, "", 0), "true");
    // A filter number that no insert type handles gives an empty string, even though a text was
    // passed.
    EXPECT_EQ(KX_LocalizationPacket::DecompressInsert(12, 0, "x", 0), "");
    EXPECT_EQ(key, "Plain");
}

TEST_F(LocalizationPacketTest, CountsFormatErrorsAndValidity) {
    // UI_GAP uses the numbers 0, 0 and 3, so there are two different ones. That count, not the
    // highest number, decides how many inserts are rendered: inserts 0 and 1 are filled, and {3}
    // finds no value although it is one of the two counted.
    KX_LocalizationPacket gap("UI_GAP", Filter::Variable_Int);
    EXPECT_EQ(gap.UniqueArgCount(), 2);
    gap.Inserts[0].VariableInt.SetConstant(5);
    gap.Inserts[1].VariableInt.SetConstant(6);
    gap.ResolveArguments();
    EXPECT_EQ(gap.LocalizedValue, "5 5") << "placeholders past the count stay empty (and take their space along)";

    KX_LocalizationPacket plain("UI_PLAIN", Filter::Variable_Int);
    plain.ResolveArguments();
    EXPECT_EQ(plain.LocalizedValue, "Plain");
    // A text without placeholders still gets a compact form that carries its key, and the line
    // break at the end is part of it.
    EXPECT_EQ(plain.CompressedValue, "[-1|UI_PLAIN|0]\n");

    // Six different placeholders are one more than a packet can fill. ResolveArguments then leaves
    // the earlier text alone, and IsValid is what tells the caller why.
    KX_LocalizationPacket six("UI_SIX", Filter::Variable_Int);
    six.LocalizedValue = "before";
    six.ResolveArguments();
    EXPECT_EQ(six.LocalizedValue, "before");
    std::string error;
    EXPECT_FALSE(six.IsValid(error));
    EXPECT_EQ(error, "Cannot have more than 5 unique arguments!");

    // The second brace of UI_BAD is never closed, so formatting fails. The text from before must
    // survive, and the failure shows up in the log only.
    KX_LocalizationPacket bad("UI_BAD", Filter::Variable_Int);
    bad.LocalizedValue = "kept";
    // Emptied first, so that any line found afterwards comes from this resolve.
    _log.Clear();
    bad.ResolveArguments();
    EXPECT_EQ(bad.LocalizedValue, "kept");
    EXPECT_FALSE(_log.Lines().empty());

    EXPECT_FALSE(LocalizationPacket("").IsValid(error));
    EXPECT_EQ(error, "Empty Key detected!");
    EXPECT_FALSE(LocalizationPacket("UI_NONE").IsValid(error));
    EXPECT_EQ(error, "Unknown Key detected!");
    // The outer key exists; the error comes from the key inside the insert, so validation has to
    // go down into inserts that hold keys.
    KX_LocalizationPacket withKey("UI_ONE", Filter::LocalizationKey);
    withKey.Inserts[0].LocalizationKey = LocalizationPacket("UI_NONE");
    EXPECT_FALSE(withKey.IsValid(error));
    EXPECT_EQ(error, "Unknown Key detected!");
    // Two packets are equal when their keys are, whatever their inserts hold: a plain packet
    // equals one that has an insert filled in.
    EXPECT_TRUE(LocalizationPacket("UI_ONE").Equals(&withKey));
    EXPECT_FALSE(LocalizationPacket("UI_ONE").Equals(nullptr));
}

// Three objects cover the ways a text arrives: a key set on the component, a text or packet passed
// from code, and a key that names a sprite instead of filling a label.
TEST_F(LocalizationPacketTest, LabelsShowKeysPacketsAndTextsAndFollowALanguageChange) {
    auto* root = Platform::SceneObject::Create("UI Root");
    root->AddComponent<Platform::InterfaceRoot>();
    auto* a = Platform::SceneObject::Create("A", root);
    a->AddComponent<Platform::Label>();
    auto* onStart = a->AddComponent<QRN::Common::UILocalize>();
    onStart->key = "UI_PLAIN";
    auto* b = Platform::SceneObject::Create("B", root);
    auto* labelB = b->AddComponent<Platform::Label>();
    auto* fromCode = b->AddComponent<QRN::Common::UILocalizationPacket>();
    fromCode->key = "UI_PLAIN";
    // Set before the first frame on purpose. The component also has a key, and its start must not
    // overwrite a text that code has already supplied.
    fromCode->UpdateText("From code");
    auto* picture = Platform::SceneObject::Create("Picture", root);
    auto* sprite = picture->AddComponent<Platform::SpriteWidget>();
    picture->AddComponent<QRN::Common::UILocalize>()->key = "UI_PLAIN";
    Step();
    EXPECT_EQ(sprite->SpriteName(), "Plain") << "a key can name a picture per language";
    EXPECT_EQ(a->GetComponent<Platform::Label>()->Text(), "Plain");
    EXPECT_EQ(labelB->Text(), "From code") << "the first frame does not replace a text set from code";
    // An empty string counts as nothing to show, so the label keeps its text.
    fromCode->UpdateText("");
    EXPECT_EQ(labelB->Text(), "From code");

    // This packet was never resolved, so it has no rendered text and the label falls back to the
    // text of its key. The default packet further down has no key either, and changes nothing.
    KX_LocalizationPacket unresolved("UI_PLAIN", Filter::RawText);
    fromCode->UpdateLocalization(&unresolved);
    EXPECT_EQ(labelB->Text(), "Plain");
    KX_LocalizationPacket empty;
    fromCode->UpdateLocalization(&empty);
    EXPECT_EQ(labelB->Text(), "Plain");

    // Switched off before the language changes, to show that the sweep over all labels reaches
    // inactive objects as well.
    a->SetActive(false);
    Platform::Localization::SetLanguage("German");
    QRN::Common::UILocalize::LocalizeAllLabels();
    EXPECT_EQ(a->GetComponent<Platform::Label>()->Text(), "Schlicht") << "hidden labels follow too";
    EXPECT_EQ(labelB->Text(), "Schlicht");
}

TEST_F(LocalizationPacketTest, ScriptContentConfiguresAPacket) {
    auto gold = Platform::FsmVariables::Globals().FindShared("PartyGold");
    ASSERT_TRUE(gold);
    // A filter may be written by name or by number; 8 works here as LocalizationKey. The gold
    // amount is bound to a shared variable instead of a constant.
    auto json = Platform::ParseJson(R"({"Key": "UI_TWO", "Inserts": [
        {"Filter": "GoldAmount", "GoldAmount": {"global": "PartyGold"}},
        {"Filter": 8, "LocalizationKey": {"Key": "UI_PLAIN"}}]})");
    ASSERT_TRUE(json);
    KX_LocalizationPacket packet;
    std::vector<std::string> errors;
    Platform::FieldContext ctx;
    ctx.errors = &errors;
    ASSERT_TRUE(Platform::FieldCodec<KX_LocalizationPacket>::Read(*json, packet, ctx)) << testing::PrintToString(errors);
    // Changed after the packet was read. The result must show 75, which proves that the insert
    // refers to the variable and reads it when resolving.
    std::static_pointer_cast<Platform::FsmVarInt>(gold)->Value = 75;
    packet.ResolveArguments();
    EXPECT_EQ(packet.LocalizedValue, "75 and Plain");
    EXPECT_EQ(packet.Inserts[2].Filter, Filter::LocalizationKey) << "entries past the list keep their values";

    // Six entries are one more than the packet has inserts, so the read fails as a whole instead
    // of dropping the last one.
    auto tooMany = Platform::ParseJson(R"({"Inserts": [{}, {}, {}, {}, {}, {}]})");
    EXPECT_FALSE(Platform::FieldCodec<KX_LocalizationPacket>::Read(*tooMany, packet, ctx));
}

TEST_F(LocalizationPacketTest, PacketsSortByTheirShownTextsAsAReaderWould) {
    // The words are chosen so that byte order would fail: it puts "Banana" before "apple", as
    // capitals come first, and "Éclair" after "zebra", as its first byte is higher than any ASCII
    // letter.
    UseTexts("KEY,English\nUI_APPLE,apple\nUI_BANANA,Banana\nUI_ECLAIR,Éclair\nUI_ZEBRA,zebra\n");
    const std::vector<LocalizationPacket> sorted = {LocalizationPacket("UI_APPLE"), LocalizationPacket("UI_BANANA"),
                                                    LocalizationPacket("UI_ECLAIR"), LocalizationPacket("UI_ZEBRA")};
    // Compares neighbours in both directions, so a comparison that ignores the order of its
    // operands is caught too.
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_LT(sorted[i].CompareTo(&sorted[i + 1]), 0) << sorted[i].Key;
        EXPECT_GT(sorted[i + 1].CompareTo(&sorted[i]), 0) << sorted[i].Key;
    }
    EXPECT_EQ(sorted[0].CompareTo(&sorted[0]), 0);
}

TEST_F(LocalizationPacketTest, AnEnemyGroupInsertNamesTheGroupOrTheSpawnPointsGroup) {
    // The group refers to the card and the card to this type, both locals of the test, so they
    // must stay alive while names are rendered.
    KX_EnemyTypeModel raiders;
    raiders.KeySingular = "ENEMY_RAIDER";
    raiders.KeyPlural = "ENEMY_RAIDERS";
    raiders.MaxUnitCount = 2;
    KX_EnemyGroupModel card;
    card.EnemyType = &raiders;
    card.Rank = GroupRank::Second;
    auto* group = Platform::SceneObject::Create("Raiders")->AddComponent<KX_EnemyGroup>();
    group->Model = &card;
    group->SetGroupColor(KX_EnemyGroupModel::ColorBlue);
    auto* point = Platform::SceneObject::Create("Spawn")->AddComponent<KX_EnemySpawnPoint>();

    // A spawn point without a selected group is treated like an insert with no group at all. Once
    // a group is selected, the insert shows that group's name.
    EXPECT_EQ(Render(Filter::EnemyGroup, [&](auto& i) { i.EnemySpawnPoint.Reset(point); }), "<(Enemy Group)>") << "nothing drawn yet";
    point->SetRandomSelectedGroup(group);
    EXPECT_EQ(Render(Filter::EnemyGroup, [&](auto& i) { i.EnemySpawnPoint.Reset(point); }), "<raider (Blue)>");
    // The insert's own switches choose the plural key and drop the colour, giving "raiders"
    // instead of "raider (Blue)".
    EXPECT_EQ(Render(Filter::EnemyGroup,
                     [&](auto& i) {
                         i.EnemyGroup.Reset(group);
                         i.IsEnemyPlural = true;
                         i.ShowColor = false;
                     }),
              "<raiders>");
    KX_LocalizationPacket packet("UI_ONE", Filter::EnemyGroup);
    packet.Inserts[0].EnemyGroup.Reset(group);
    packet.ResolveArguments();
    Platform::Localization::SetLanguage("German");
    // Unlike a player's name, a group's name is not looked up again: it stays English after the
    // switch to German.
    EXPECT_EQ(KX_LocalizationPacket::DecompressInsert(packet.Inserts[0]), "raider (Blue)") << "the name is stored as rendered";
}
