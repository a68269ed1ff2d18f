// The game's board nodes: player-count ranges, token types and their pools, enemy figures,
// highlight zones and the forced interaction.

#include <gtest/gtest.h>

#include "GroupsTestSupport.h"
#include "engine/KX_NodeHighlightZone.h"
#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "content/KX_MissionSerializer.h"
#include "engine/KX_Token3DManager.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/system/Json.h"
#include "platform/widgets/Tweens.h"

using namespace GroupsTests;
using Types = KX_Token3DManager::TokenTypes;
using Colour = KX_Token3DManager::TokenColor;

namespace {

// Checks the board node components one at a time on scene objects built in code. A test makes a
// node, sets its public fields, calls a method and reads the result back; Step() comes in between
// where the behaviour belongs to a node's first frame, as hiding and registering do. Where a node
// has to find a state machine, its object is switched off, the machine and the node are added, and
// only then is the object switched on. The fixture's helper supplies that machine, whose move to
// "Hit" proves that an event arrived.
class BoardNodesTest : public GroupsTest {
protected:
    // A machine that moves to "Hit" on `event`, on its own child of the node's object.
    static Platform::StateMachineComponent* AddMachine(Platform::SceneObject* owner, const std::string& event) {
        auto* machine = owner->AddComponent<Platform::StateMachineComponent>();
        // The event name is pasted into the JSON unescaped, so a quote or backslash in it would
        // break or alter the definition. "Hit" has no transitions: once the event has arrived the
        // machine stays there, and a test can look at any later time.
        machine->SetDefinition(Platform::Json::parse(R"({"states": [{"name": "Idle", "transitions": [{"event": ")" + event +
                                                     R"(", "to": "Hit"}]}, {"name": "Hit"}]})"),
                               "node");
        return machine;
    }
};

} // namespace

TEST_F(BoardNodesTest, NodesAreUsedWithinTheirPlayerCounts) {
    struct Case {
        int min, max, players;
        bool used;
    };
    // Both ends of the range count as inside: 2-4 is used with 2 and with 4 players, while 3-4 is
    // not used with 2 and 2-3 is not used with 4. Ranges of a single number, such as 2-2, accept
    // just that number.
    const Case cases[] = {{2, 2, 3, false}, {3, 4, 3, true}, {2, 4, 2, true}, {2, 4, 3, true}, {2, 4, 4, true},
                          {2, 2, 2, true},  {3, 4, 2, false}, {4, 4, 4, true}, {2, 3, 4, false}};
    auto* node = MakeNode<KX_NodeToken>("Crate");
    EXPECT_EQ(node->RequiredPlayersMin, 2);
    EXPECT_EQ(node->RequiredPlayersMax, 4);
    // One node serves every case, so IsUsed() has to read the range and the player count at the
    // time of the call. A result kept from the first case (false) would fail the second (true).
    for (const Case& c : cases) {
        node->RequiredPlayersMin = c.min;
        node->RequiredPlayersMax = c.max;
        SetPlayerCount(c.players);
        EXPECT_EQ(node->IsUsed(), c.used) << c.min << "-" << c.max << " with " << c.players;
    }
}

TEST_F(BoardNodesTest, TokenTypesNameTheirKindColourAndPool) {
    Platform::SceneObject* o = Platform::SceneObject::Create("Tokens");
    auto* manager = o->AddComponent<KX_Token3DManager>();
    KX_Token3DPool* pools[6];
    // Each pool sits on its own child object, and the table below compares pool pointers, so a
    // type that is sent to the wrong pool of the same class is still noticed.
    for (auto*& p : pools) p = Platform::SceneObject::Create("Pool", o)->AddComponent<KX_Token3DPool>();
    manager->PoolCrates.Reset(pools[0]);
    manager->PoolDoors.Reset(pools[1]);
    manager->PoolObjectives.Reset(pools[2]);
    manager->PoolKessans.Reset(pools[3]);
    manager->PoolVorrics.Reset(pools[4]);
    manager->PoolTerminals.Reset(pools[5]);
    // Every listed value and its neighbours: pool index (-1 none), colour, crate/terminal/door/token.
    struct Case {
        int type, pool;
        Colour colour;
        bool crate, terminal, door, token;
    };
    // Within a kind the colours follow the order white, blue, green, red, yellow. Crates start at
    // 1, so 4 is 1 + 3, red; objectives start at 20, so 24 is yellow. The kinds of pools 3 and 4
    // have no white entry: 30 and 40 belong to nothing, and 31 and 41 are already blue.
    const Case cases[] = {
        {0, -1, Colour::White, false, false, false, false},  {1, 0, Colour::White, true, false, false, false},
        {2, 0, Colour::Blue, true, false, false, false},     {3, 0, Colour::Green, true, false, false, false},
        {4, 0, Colour::Red, true, false, false, false},      {5, 0, Colour::Yellow, true, false, false, false},
        {6, -1, Colour::White, false, false, false, false},  {10, 1, Colour::White, false, false, true, false},
        {11, -1, Colour::White, false, false, false, false}, {20, 2, Colour::White, false, false, false, true},
        {21, 2, Colour::Blue, false, false, false, true},    {24, 2, Colour::Yellow, false, false, false, true},
        {25, -1, Colour::White, false, false, false, false}, {30, -1, Colour::White, false, false, false, false},
        {31, 3, Colour::Blue, false, false, false, true},    {33, 3, Colour::Red, false, false, false, true},
        {34, 3, Colour::Yellow, false, false, false, true},  {40, -1, Colour::White, false, false, false, false},
        {41, 4, Colour::Blue, false, false, false, true},    {42, 4, Colour::Green, false, false, false, true},
        {44, 4, Colour::Yellow, false, false, false, true},  {45, -1, Colour::White, false, false, false, false},
        {50, 5, Colour::White, false, true, false, false},   {52, 5, Colour::Green, false, true, false, false},
        {54, 5, Colour::Yellow, false, true, false, false},  {55, -1, Colour::White, false, false, false, false},
        {-3, -1, Colour::White, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto type = static_cast<Types>(c.type);
        EXPECT_EQ(manager->GetPool(type), c.pool < 0 ? nullptr : pools[c.pool]);
        // Values outside the kinds, such as 6, 25 or -3, also answer White. White alone therefore
        // does not show that a type is valid; the null pool does.
        EXPECT_EQ(KX_Token3DManager::GetColor(type), c.colour);
        EXPECT_EQ(KX_Token3DManager::IsCrate(type), c.crate);
        EXPECT_EQ(KX_Token3DManager::IsTerminal(type), c.terminal);
        EXPECT_EQ(KX_Token3DManager::IsDoor(type), c.door);
        EXPECT_EQ(KX_Token3DManager::IsToken(type), c.token);
    }
}

TEST_F(BoardNodesTest, PoolMaterialsByColour) {
    auto* pool = Platform::SceneObject::Create("Pool")->AddComponent<KX_Token3DPool>();
    std::shared_ptr<Platform::Material> opaque[5], clear = std::make_shared<Platform::Material>();
    for (auto& m : opaque) m = std::make_shared<Platform::Material>();
    pool->WhiteMaterial = opaque[0];
    pool->BlueMaterial = opaque[1];
    pool->GreenMaterial = opaque[2];
    pool->RedMaterial = opaque[3];
    pool->YellowMaterial = opaque[4];
    // The transparent white is the only one set, so the loop expects null for the other four
    // colours: a missing transparent material is reported as missing and not replaced by the
    // opaque one.
    pool->WhiteMaterialsTrans = clear;
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(pool->GetOpaqueMaterial(static_cast<Colour>(c)), opaque[c]) << c;
        EXPECT_EQ(pool->GetTransparentMaterial(static_cast<Colour>(c)), c == 0 ? clear : nullptr) << c;
    }
    // 5 is one past yellow, the last colour. The lookup must answer null for it and not reach
    // beyond its five materials.
    EXPECT_EQ(pool->GetOpaqueMaterial(static_cast<Colour>(5)), nullptr);
}

TEST_F(BoardNodesTest, ANodeStartsHiddenOnItsFirstFrameWhateverTheTemplateShows) {
    auto* node = MakeNode<KX_NodeToken>("Terminal");
    // Shows the node before its first frame, and the assertion below makes sure of it. Without
    // this the hidden state after Step() could simply be the state the node was created in. The
    // sorting order of 7 serves the same purpose for the reset to 0.
    node->Reveal(false, false, false);
    node->Renderer()->SetSortingOrder(7);
    ASSERT_TRUE(node->IsVisible());
    Step();
    EXPECT_FALSE(node->IsVisible());
    EXPECT_FALSE(node->Renderer()->Enabled());
    EXPECT_EQ(node->Renderer()->SortingOrder(), 0);
    // An empty layer name stands for the default layer, so a node without a configured layer still
    // ends on one that exists.
    node->SetSortingLayer("");
    EXPECT_EQ(node->Renderer()->SortingLayerName(), Platform::SortingLayers::kDefault);
    node->SetSortingLayer("Tokens");
    EXPECT_EQ(node->Renderer()->SortingLayerName(), "Tokens");
}

TEST_F(BoardNodesTest, ForcedInteractionReachesTheMachine) {
    MakeNode<KX_NodeToken>("Bare")->ForceInteract(); // no machine: nothing
    Platform::SceneObject* o = Platform::SceneObject::Create("Crate");
    // The object stays off while the machine goes onto its child and the node onto the object
    // itself. When it is switched on the node starts with the machine already below it, which is
    // how Fsm() can return a machine from a child object.
    o->SetActive(false);
    auto* machine = AddMachine(Platform::SceneObject::Create("Logic", o), KX_NodeBase::kForceInteractEvent);
    auto* node = o->AddComponent<KX_NodeToken>();
    o->SetActive(true);
    Step();
    ASSERT_EQ(node->Fsm(), machine);
    node->ForceInteract();
    EXPECT_EQ(machine->Machine()->ActiveStateName(), "Hit");
}

TEST_F(BoardNodesTest, PreHideAnimationOnlyForDoorTokens) {
    auto* node = MakeNode<KX_NodeToken>("Door");
    const std::pair<Types, bool> cases[] = {{Types::Door_White, true}, {Types::Crate_White, false}, {Types::None, false}};
    for (auto [type, expected] : cases) {
        // Both conditions are needed: a door type and the 3D token in use. Door_White gives true
        // with Use3DToken on and false with it off; a crate or no type gives false either way.
        node->Token3DType = type;
        node->Use3DToken = true;
        EXPECT_EQ(node->HasPreHideAnimation(), expected) << static_cast<int>(type);
        node->Use3DToken = false;
        EXPECT_FALSE(node->HasPreHideAnimation());
    }
}

TEST_F(BoardNodesTest, EnemyFiguresWearTheCircleInTheirRanksColour) {
    MakeHighlightPool(1);
    auto* figure = MakeNode<KX_NodeEnemy>("Trooper");
    EXPECT_EQ(figure->GetHighlightColor(), Platform::Color(1, 1, 1, 1)) << "white without a model";
    figure->Model = content.Card(GroupRank::Second);
    EXPECT_EQ(figure->GetHighlightColor(), KX_EnemyGroupModel::ColorBlack);
    Step(); // the first frame hides it
    // The marker is looked at only after this call, since the first frame has just hidden the
    // figure. An enemy uses the marker's circle, so the main highlight has to be off and the
    // circle on.
    figure->Reveal(false, false, true);
    QRN::Common::GameViewHighlight* marker = figure->Highlight.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->MainHighlight->ActiveSelf());
    EXPECT_TRUE(marker->Circle->ActiveSelf());
}

TEST_F(BoardNodesTest, HighlightZonesListenToTheirAreasMachineAndTakeColours) {
    Platform::SceneObject* area = Platform::SceneObject::Create("Area");
    auto* areaMachine = AddMachine(area, "NODE CLICKED");
    area->AddComponent<KX_HighlightZone>();
    Platform::SceneObject* o = Platform::SceneObject::Create("Zone", area);
    o->SetActive(false);
    // This machine answers the same event as the area's, so the event alone could not tell which
    // one the zone listens to. The pointer comparison below does.
    AddMachine(o, "NODE CLICKED"); // its own machine is not the zone's
    auto* zone = o->AddComponent<KX_NodeHighlightZone>();
    o->SetActive(true);
    EXPECT_EQ(zone->Fsm(), areaMachine);

    // Without a tween the colour has nowhere to go: the call logs the missing component by the
    // zone's name and returns. The tween is added only afterwards so that one zone covers both
    // paths.
    zone->UpdateColor(Platform::Color(1, 0, 0, 1));
    EXPECT_TRUE(_log.Contains("HighlightZone Zone is missing TweenColor component!"));
    auto* tween = o->AddComponent<Platform::TweenColor>();
    const Platform::Color before = tween->from;
    zone->UpdateColor(Platform::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_NE(tween->from, before);
    // Red, green and blue pass through unchanged, while the alpha of 1 gives way to a pulse around
    // one half: 0.5 - 0.125 = 0.375 at one end and 0.5 + 0.125 = 0.625 at the other.
    EXPECT_EQ(tween->from, Platform::Color(0.2f, 0.4f, 0.6f, 0.375f));
    EXPECT_EQ(tween->to, Platform::Color(0.2f, 0.4f, 0.6f, 0.625f));
}

TEST_F(BoardNodesTest, SpawnPointsAreKnownToTheMissionSaveFromTheirFirstFrameUntilDestroyed) {
    // This point has its first frame before a game record exists. It is not registered later
    // either: the list checked below holds the second point alone.
    auto* early = MakeNode<KX_EnemySpawnPoint>("BeforeAnyGame");
    Step(); // no game record yet: not registered, and no complaint
    Platform::SceneObject::Create("Boot")->AddComponent<KX_GameData>();
    KX_MissionSerializer* serializer = KX_GameData::Game() ? KX_GameData::Game()->Mission.get() : nullptr;
    ASSERT_NE(serializer, nullptr);
    auto* point = MakeNode<KX_EnemySpawnPoint>("Spawn");
    EXPECT_TRUE(serializer->SpawnPoints().empty()) << "registered on its first frame";
    Step();
    EXPECT_EQ(serializer->SpawnPoints(), std::vector<KX_EnemySpawnPoint*>{point});
    EXPECT_FALSE(point->IsVisible()) << "and hidden like every node";
    // The list holds plain pointers, so a destroyed point has to take itself out, or the mission
    // save would keep a pointer to a dead object.
    Platform::DestroyImmediate(point->ObjectPtr());
    EXPECT_TRUE(serializer->SpawnPoints().empty());
    // The early point was never in the list, so this also runs the destruction of a point that has
    // nothing to remove.
    Platform::DestroyImmediate(early->ObjectPtr());
}
