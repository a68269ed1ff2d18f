// 3D tokens of the board nodes: borrowed from the type's pool on a reveal (dropped in on the first),
// returned closed and opaque after a hide, doors that open before they fade; taps and their sounds.

#include <gtest/gtest.h>

#include "GroupsTestSupport.h"
#include "engine/KX_Token3DManager.h"
#include "framework/QRNTools.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/Template.h"
#include "platform/render/Animator.h"
#include "support/ScriptedRandom.h"

using namespace GroupsTests;
using Types = KX_Token3DManager::TokenTypes;

namespace {

// The fixture gives the controller a token manager with one door, one crate and a terminal pool
// that has no copies. Tests reveal, hide or tap a node, let time pass in steps of 0.01 s and then
// look at the node's token, its materials and animation, and the pool's count of borrowed copies.
// With a single copy per pool, a token that is not returned is missed at the next borrow.
class Token3DTest : public GroupsTest {
protected:
    void SetUp() override {
        GroupsTest::SetUp();
        Platform::SceneObject* o = Platform::SceneObject::Create("Tokens3D");
        manager = o->AddComponent<KX_Token3DManager>();
        manager->PoolDoors.Reset(MakePool(o, "Tokens/Door"));
        manager->PoolCrates.Reset(MakePool(o, "Tokens/Crate"));
        // Has no TemplatePool behind it, for the case of a type whose pool exists but has nothing
        // to lend.
        manager->PoolTerminals.Reset(Platform::SceneObject::Create("NoCopies", o)->AddComponent<KX_Token3DPool>());
        Controller()->Tokens3DManager.Reset(manager);
    }
    KX_Token3DPool* MakePool(Platform::SceneObject* parent, const char* templatePath) {
        Platform::SceneObject* o = Platform::SceneObject::Create(templatePath, parent);
        // Kept inactive until all fields are set, so the components never run half configured.
        o->SetActive(false);
        auto* copies = o->AddComponent<QRN::Common::TemplatePool>();
        copies->Template = Rt().GetResources().TryLoad<Platform::TemplateAsset>(templatePath);
        // EXPECT and not ASSERT, because an ASSERT macro cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(copies->Template) << templatePath;
        copies->Size = 1;
        auto* pool = o->AddComponent<KX_Token3DPool>();
        pool->Pool.Reset(copies);
        pool->WhiteMaterial = white;
        pool->BlueMaterial = blue;
        pool->WhiteMaterialsTrans = clear;
        o->SetActive(true);
        return pool;
    }
    // A node of the type drawn as a token, past its first frame (hidden).
    KX_NodeToken* TokenNode(Types type, const char* name = "Node") {
        auto* node = MakeNode<KX_NodeToken>(name);
        // Both fields must be set before the step, since the node's first frame should already see
        // it as a token node.
        node->Use3DToken = true;
        node->Token3DType = type;
        Step();
        return node;
    }
    // Revealed for the first time without a drop-in delay, its token landed.
    KX_NodeToken* Landed(Types type, const char* name = "Node") {
        KX_NodeToken* node = TokenNode(type, name);
        // The scripted zero is the drop-in delay, so the token appears at once and 0.6 s is enough
        // for it to land.
        TestSupport::ScriptedRandom random{0.0};
        node->Reveal(true);
        Seconds(0.6);
        EXPECT_NE(node->Token3D(), nullptr);
        return node;
    }
    // A node whose machine moves to "Hit" when it hears a tap.
    static KX_NodeToken* Tappable(Types type) {
        // The node and its machine share one object, as the tap goes to the node's own machine.
        // Use3DToken is left alone: a tap needs only the type, which picks the sound.
        Platform::SceneObject* o = Platform::SceneObject::Create("Tapped");
        o->SetActive(false);
        o->AddComponent<Platform::StateMachineComponent>()->SetDefinition(
            Platform::Json::parse(R"({"states": [{"name": "Idle", "transitions": [{"event": "NODE CLICKED", "to": "Hit"}]}, {"name": "Hit"}]})"),
            "tap");
        auto* node = o->AddComponent<KX_NodeToken>();
        node->Token3DType = type;
        o->SetActive(true);
        return node;
    }
    // Only for a node that holds a token at the moment, since the pointer is used unchecked.
    static Platform::Animator* Animation(const KX_NodeBase* node) { return node->Token3D()->GetComponent<Platform::Animator>(); }
    // Half a second at 1/100 s steps gives the show tween its full length.
    void Seconds(double s) { Step(static_cast<int>(s * 100 + 0.5), 0.01f); }

    KX_Token3DManager* manager = nullptr;
    // Compared by pointer, so three empty materials are enough to tell white, blue and faded
    // apart.
    std::shared_ptr<Platform::Material> white = std::make_shared<Platform::Material>(), blue = std::make_shared<Platform::Material>(),
                                        clear = std::make_shared<Platform::Material>();
};

} // namespace

TEST_F(Token3DTest, TheFirstRevealDropsTheTokenInAfterARandomDelay) {
    KX_NodeToken* node = TokenNode(Types::Crate_Blue);
    // Used as the delay itself: at 0.25 s there must be no token yet, at 0.35 s it must be there.
    TestSupport::ScriptedRandom random{0.3};
    node->Reveal(true);
    ASSERT_EQ(random.Calls().size(), 1u);
    EXPECT_EQ(random.Calls()[0].kind, TestSupport::ScriptedRandom::Kind::Float);
    EXPECT_EQ(random.Calls()[0].min, 0.0);
    EXPECT_EQ(random.Calls()[0].max, 0.5);
    EXPECT_FALSE(node->Renderer()->Enabled()) << "a token node never shows its sprite when animated";
    Seconds(0.25);
    EXPECT_EQ(node->Token3D(), nullptr);
    Seconds(0.1);
    Platform::SceneObject* token = node->Token3D();
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->Parent(), node->ObjectPtr());
    // The token starts at the drop height above its node and the falling animation, barely begun
    // here, brings it down.
    EXPECT_EQ(token->GetTransform().LocalPosition(), glm::vec3(0, 0, KX_NodeBase::kDropInHeight)) << "it falls onto the board";
    EXPECT_EQ(token->GetComponent<Platform::MeshRenderer>()->SharedMaterial(), blue);
    EXPECT_TRUE(Animation(node)->IsPlaying("FallingNode"));
    EXPECT_LT(Animation(node)->NormalizedTime(), 0.1f);
    EXPECT_EQ(node->GetComponent<Platform::BoxCollider>()->size, glm::vec3(1, 1, 1)) << "the collider fits the token";
    // Still one draw: the delay is drawn once and the fall itself needs no random number.
    EXPECT_EQ(random.Calls().size(), 1u);
}

TEST_F(Token3DTest, AHideDuringTheDropInDelayCancelsTheDrop) {
    KX_NodeToken* node = TokenNode(Types::Crate_White);
    QRN::Common::TemplatePool* copies = manager->PoolCrates->Pool.Get();
    // The second value is a spare. The later count of one call shows that the second reveal did
    // not draw it.
    TestSupport::ScriptedRandom random{0.4, 0.0};
    node->Reveal(true);
    Seconds(0.1);
    node->Hide(false);
    // Well past the 0.4 s delay, so a drop that was still pending would have borrowed a copy by
    // now.
    Seconds(1.0);
    EXPECT_EQ(node->Token3D(), nullptr);
    EXPECT_EQ(copies->Count(), 0) << "no copy left on a hidden node";
    node->Reveal(true); // not a first reveal: at once, landed, no draw
    ASSERT_NE(node->Token3D(), nullptr);
    EXPECT_EQ(random.Calls().size(), 1u);
    // The animation stands at its end and the token lies on the board, where a first reveal would
    // start at the drop height.
    EXPECT_EQ(Animation(node)->NormalizedTime(), 1.0f);
    EXPECT_EQ(node->Token3D()->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(node->IsTweening()) << "the node's show tween plays with it";
    EXPECT_EQ(copies->Count(), 1);
}

TEST_F(Token3DTest, AHiddenTokenGoesBackToItsPoolOpaque) {
    KX_NodeToken* node = Landed(Types::Crate_Blue);
    Platform::SceneObject* token = node->Token3D();
    ASSERT_NE(token, nullptr);
    // Changes the children too, so the checks below can show that the return restores the whole
    // tree and not just the root.
    QRN::Common::QRNTools::SetSharedMaterialRecursive(token, clear); // a script faded it
    node->Hide(true);
    EXPECT_EQ(node->Token3D(), token) << "kept while the node shrinks";
    // Longer than the half second of the shrinking. The token goes back only when that has ended,
    // or it would vanish in plain view.
    Seconds(0.6);
    EXPECT_EQ(node->Token3D(), nullptr);
    EXPECT_EQ(manager->PoolCrates->Pool->Count(), 0);
    EXPECT_EQ(token->GetComponent<Platform::MeshRenderer>()->SharedMaterial(), blue);
    EXPECT_EQ(token->Children()[0]->GetComponent<Platform::MeshRenderer>()->SharedMaterial(), blue) << "the whole token";
}

TEST_F(Token3DTest, ARevealThatInterruptsAHideKeepsTheToken) {
    KX_NodeToken* node = Landed(Types::Crate_White);
    Platform::SceneObject* token = node->Token3D();
    node->Hide(true);
    // Lands in the middle of the hide, whose end would give the token back. The reveal must cancel
    // that, or the node would be visible without its token.
    Seconds(0.2);
    node->Reveal(true);
    Seconds(0.6);
    EXPECT_EQ(node->Token3D(), token);
    // One copy out means that the token was neither returned nor borrowed a second time.
    EXPECT_EQ(manager->PoolCrates->Pool->Count(), 1);
}

TEST_F(Token3DTest, TypesWithoutTokensShowNothing) {
    // Three ways to have no token: a type the fixture sets no pool for, no type at all, and a pool
    // with nothing to lend.
    for (Types type : {Types::Vorrics_White, Types::None, Types::Terminal_Red /* a pool without copies */}) {
        KX_NodeToken* node = TokenNode(type);
        TestSupport::ScriptedRandom random{0.0};
        node->Reveal(true);
        Seconds(0.6);
        EXPECT_EQ(node->Token3D(), nullptr) << static_cast<int>(type);
        EXPECT_FALSE(node->Renderer()->Enabled()) << "the reveal still counts as shown by a token";
        EXPECT_TRUE(node->IsVisible());
    }
}

TEST_F(Token3DTest, ADoorOpensBeforeItFadesAndIsClosedWhenReused) {
    KX_NodeToken* door = Landed(Types::Door_White, "Door");
    ASSERT_NE(door->Token3D(), nullptr);
    EXPECT_TRUE(door->HasPreHideAnimation());
    door->Hide(true);
    EXPECT_TRUE(Animation(door)->IsPlaying("OpeningDoors"));
    EXPECT_EQ(Played("DoorsOpen"), 1u);
    EXPECT_FLOAT_EQ(door->ShowTween()->StartDelay(), 0.8f);
    // Just short of the 0.8 s delay, so the node must still have its full size.
    Seconds(0.75);
    EXPECT_EQ(door->GetTransform().LocalScale(), glm::vec3(1.0f)) << "no fade while the doors open";
    // Brings the total to 1.45 s, past the 0.8 s of opening and the half second of fading.
    Seconds(0.7);
    // The pool holds one copy, so what it lends here is the door's own token, and getting it
    // proves that it was returned.
    Platform::SceneObject* token = manager->PoolDoors->Pool->Spawn();
    ASSERT_NE(token, nullptr) << "returned after the fade";
    EXPECT_EQ(token->GetComponent<Platform::Animator>()->CurrentState(), "OpeningDoors");
    // The start of the opening animation, held still, is the closed door. Without the rewind the
    // next node would get a door that already stands open.
    EXPECT_EQ(token->GetComponent<Platform::Animator>()->NormalizedTime(), 0.0f) << "closed again";
    EXPECT_FALSE(token->GetComponent<Platform::Animator>()->IsPlaying());
    EXPECT_EQ(door->ShowTween()->StartDelay(), 0.0f);
    // Given back by hand, or the reveal below would find the pool empty.
    manager->PoolDoors->Pool->Return(token);

    door->Reveal(true);
    Seconds(0.6);
    door->Hide(true, false); // without the pre-hide animation
    EXPECT_FALSE(Animation(door)->IsPlaying("OpeningDoors"));
    // Still the one sound from the first hide: leaving out the animation leaves out its sound and
    // its delay too.
    EXPECT_EQ(Played("DoorsOpen"), 1u);
    EXPECT_EQ(door->ShowTween()->StartDelay(), 0.0f);
}

TEST_F(Token3DTest, TapsReachTheMachineWithTheTypesSound) {
    // Pairs of a token type's number and the sound of its tap. A null sound means a silent tap,
    // which must still move the machine.
    const std::pair<int, const char*> cases[] = {{1, "CrateSound"}, {5, "CrateSound"},   {50, "tk9q_04"},    {54, "tk9q_04"},
                                                 {10, "DoorInteract"}, {20, "NewRound01"}, {24, "NewRound01"}, {31, "NewRound01"},
                                                 {44, "NewRound01"}, {40, nullptr},      {0, nullptr},       {12, nullptr}};
    for (auto [type, sound] : cases) {
        SCOPED_TRACE(type);
        auto* node = Tappable(static_cast<Types>(type));
        Platform::StateMachineComponent* machine = node->Fsm();
        Step();
        // The list of sounds grows over the whole loop, so each case compares with what was there
        // before. In the third case two crate sounds are already in it and one more is expected.
        const std::vector<std::string> before = Sounds();
        node->Click();
        EXPECT_EQ(machine->Machine()->ActiveStateName(), "Hit");
        std::vector<std::string> expected = before;
        if (sound) expected.push_back(sound);
        EXPECT_EQ(Sounds(), expected);
    }
}

TEST_F(Token3DTest, TapsAreIgnoredUnderAMessageDuringTheInputDelayOrWithoutAMachine) {
    auto* node = Tappable(Types::Crate_White);
    Platform::StateMachineComponent* machine = node->Fsm();
    auto* hub = Platform::SceneObject::Create("UI")->AddComponent<KX_UI_Game>();
    Step();

    // Each obstacle is set and lifted before the next, so every tap is stopped by just one of them
    // and none hides the failure of another.
    boot->SetInputDelay(0.5f);
    node->Click();
    boot->SetInputDelay(0.0f);
    hub->IsTurnTransitioning = true;
    node->Click();
    hub->IsTurnTransitioning = false;
    hub->IsSpawnRandomAnimating = true;
    node->Click();
    hub->IsSpawnRandomAnimating = false;
    // One check covers all three taps, since any that got through would have left the machine in
    // Hit for good.
    EXPECT_EQ(machine->Machine()->ActiveStateName(), "Idle");
    EXPECT_TRUE(Sounds().empty());

    KX_NodeToken* bare = TokenNode(Types::Crate_White, "NoMachine");
    bare->Click();
    EXPECT_TRUE(Sounds().empty()) << "no machine: no sound either";

    // The same node reacts once nothing is in the way, so it was the obstacles that stopped the
    // earlier taps.
    node->Click();
    EXPECT_EQ(machine->Machine()->ActiveStateName(), "Hit");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CrateSound"});
}

TEST_F(Token3DTest, ATapClosesTheTrackersDrawers) {
    // The template below names its components by type, and those names must be registered before
    // it can be built.
    RegisterIngameTypes();
    std::vector<std::string> errors;
    // Built from a template because the menu's link to its drawer is a field filled by reference,
    // as are the hub's links.
    Platform::SceneObject* hubObject = Platform::Templates::Instantiate(Platform::Json::parse(R"({"name": "UI",
        "components": [{"type": "QRN.KX.KX_UI_Game", "fields": {"HeroMenu": {"ref": "heroes"}}}],
        "children": [{"name": "Heroes", "id": "heroes",
                      "components": [{"type": "QRN.KX.KX_HeroMenu", "fields": {"_confirmDrawer": {"ref": "drawer"}}}],
                      "children": [{"name": "Drawer", "id": "drawer", "components": [{"type": "QRN.KX.KX_ConfirmationDrawer"}]}]}]})"),
                                                                      {}, &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* hub = hubObject->GetComponent<KX_UI_Game>();
    KX_NodeToken* node = Tappable(Types::None);
    Step();
    Platform::SceneObject* drawer = hub->HeroMenu->Object().Children()[0];
    hub->HeroMenu->SetDrawersVisibility(true, false);
    ASSERT_TRUE(drawer->ActiveSelf());
    // Tried first, while the drawer is open; after the other tap it would be closed and this case
    // could not be seen.
    TokenNode(Types::Crate_White, "NoMachine")->Click();
    // Leaves time for a closing animation, so a drawer that is still active has really been left
    // alone.
    Seconds(1.0);
    EXPECT_TRUE(drawer->ActiveSelf()) << "a node without a machine ignores the tap completely";
    node->Click();
    Seconds(1.0);
    EXPECT_FALSE(drawer->ActiveSelf());
}
