// A board's tiles, machines, nodes and audio sources saved into one scene record and restored into
// a fresh runtime by hierarchy path, only inside the registered trees and only onto objects that
// carry the matching serializer.

#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"
#include "framework/AudioSourceSerializer.h"
#include "framework/FsmSerializer.h"
#include "framework/NodeSerializer.h"
#include "framework/SceneSerializer.h"
#include "framework/TileSerializer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/system/JsonRecord.h"
#include "platform/widgets/Tweens.h"

using namespace QRN::Common;
using Platform::SceneObject;

namespace {

// Entering "Opening" adds 1 to "Opened" and then moves on to "Open", so one OPEN event leaves the
// count at 1. That makes the counter a witness: a restore that ran through "Opening" again would
// show 2.
Platform::Json DoorMachine() {
    return Platform::Json::parse(R"({
        "name": "Door",
        "events": ["OPEN"],
        "variables": [{"name": "Opened", "type": "int", "value": 0}, {"name": "Key", "type": "string", "value": ""}],
        "states": [
            {"name": "Closed", "transitions": [{"event": "OPEN", "to": "Opening"}]},
            {"name": "Opening",
             "actions": [{"type": "Platform.Actions.IntAdd", "fields": {"intVariable": {"var": "Opened"}, "add": 1}}],
             "transitions": [{"event": "FINISHED", "to": "Open"}]},
            {"name": "Open"}
        ]
    })");
}

// One board: Root/Tiles/{A1,A2}, Root/Nodes/{Door,Chest}, Root/Quest (a machine), Root/Sound.
struct Board {
    // Plain pointers to objects of the current runtime. A board must not be used after
    // RestartRuntime, which is why the tests keep the first one in its own block.
    SceneObject* root = nullptr;
    MapTile* a1 = nullptr;
    MapTile* a2 = nullptr;
    Node* door = nullptr;
    Node* chest = nullptr;
    Platform::StateMachineComponent* quest = nullptr;
    Platform::AudioSource* sound = nullptr;
};

class SceneSerializerTest : public BoardTests::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        StartAudio();
    }
    void TearDown() override {
        // The audio system was built on the runtime, so it has to go before the base class takes
        // the runtime down.
        _audio.reset();
        BoardTest::TearDown();
    }
    void StartAudio() {
        Platform::RegisterAudioTypes();
        _audio = std::make_unique<Platform::AudioSystem>(Rt(), std::make_unique<Platform::RecordingAudioOutput>());
    }
    // A new runtime with the board's services, as the app has after a restart.
    void RestartRuntime() {
        // Released first for the same reason as in TearDown, then built anew on the new runtime.
        _audio.reset();
        Restart();
        StartAudio();
        // The earlier boot and tile manager belonged to the old runtime, so the members are
        // pointed at new ones.
        boot = SceneObject::Create("Boot")->AddComponent<PersistentSceneObject>();
        boot->SetEnabled(false);
        tiles = SceneObject::Create("Tiles")->AddComponent<MapTileManager>();
    }

    SceneObject* Child(SceneObject* parent, const char* name) { return SceneObject::Create(name, parent); }

    MapTile* AddTile(SceneObject* parent, const char* name) {
        SceneObject* o = Child(parent, name);
        auto* mesh = o->AddComponent<Platform::MeshRenderer>();
        // The size is set before MapTile is added, so the tile finds a renderer with real bounds.
        mesh->boundsSize = glm::vec3(2.0f, 2.0f, 0.0f);
        auto* tile = o->AddComponent<MapTile>();
        o->AddComponent<TileSerializer>();
        return tile;
    }
    Node* AddNode(SceneObject* parent, const char* name) {
        SceneObject* o = Child(parent, name);
        // Stays inactive until the renderer, collider, node and serializer are all in place, so
        // that activation meets a complete object.
        o->SetActive(false);
        o->AddComponent<Platform::SpriteRenderer>()->SetSprite(SpriteOfSize(1.0f));
        o->AddComponent<Platform::BoxCollider>();
        auto* node = o->AddComponent<Node>();
        o->AddComponent<NodeSerializer>();
        o->SetActive(true);
        return node;
    }
    // The order of creation matters, since tests read the records by index: A1 comes before A2,
    // and Door before Chest. Other root names give trees with the same layout for the path tests.
    Board MakeBoard(const char* rootName = "Mission") {
        Board b;
        b.root = SceneObject::Create(rootName);
        SceneObject* tilesParent = Child(b.root, "Tiles");
        b.a1 = AddTile(tilesParent, "A1");
        b.a2 = AddTile(tilesParent, "A2");
        SceneObject* nodes = Child(b.root, "Nodes");
        b.door = AddNode(nodes, "Door");
        b.chest = AddNode(nodes, "Chest");
        SceneObject* quest = Child(b.root, "Quest");
        b.quest = quest->AddComponent<Platform::StateMachineComponent>();
        b.quest->SetDefinition(DoorMachine(), "test");
        quest->AddComponent<FsmSerializer>();
        SceneObject* sound = Child(b.root, "Sound");
        b.sound = sound->AddComponent<Platform::AudioSource>();
        // A long, looping clip cannot run out on its own, so a source that was started is still
        // playing when a test checks it.
        b.sound->SetClip(Platform::AudioClip::Make("Hum", 30.0));
        b.sound->loop = true;
        sound->AddComponent<AudioSourceSerializer>();
        return b;
    }

    // Relies on the definition set in MakeBoard; without it there would be no machine to
    // dereference.
    static Platform::Fsm& Machine(const Board& b) { return *b.quest->Machine(); }
    static int Opened(const Board& b) { return Machine(b).Variables().FindInt("Opened")->Value; }

    std::unique_ptr<Platform::AudioSystem> _audio;
};

} // namespace

TEST_F(SceneSerializerTest, BoardRoundTripsThroughAFreshRuntime) {
    // This text is all that crosses the restart. The block around the first half ends the registry
    // and the board pointers before the old runtime goes.
    std::string text;
    {
        SceneSerializer registry;
        Board b = MakeBoard();
        registry.RegisterAll(b.root);
        Step();
        b.a1->Reveal(false);
        b.door->Reveal(false, false, false);
        b.door->GetComponent<Platform::SpriteRenderer>()->SetColor(Platform::Color(0.2f, 0.4f, 0.6f, 1.0f));
        b.door->MoveTo({1.0f, 2.0f, 0.0f}, false, nullptr);
        // Runs from "Closed" through "Opening" to "Open" without a frame in between, so the save
        // below already sees the final state and a count of 1.
        Machine(b).SendEvent("OPEN");
        Machine(b).Variables().FindString("Key")->Value = "Red";
        b.sound->SetVolume(0.4f);
        b.sound->Play();
        auto saved = registry.Save();
        ASSERT_TRUE(saved);
        EXPECT_EQ(registry.Save(), saved) << "the same record every time";
        ASSERT_TRUE(SceneSerializer::WriteJSONToDisk(&text, saved.get()));
    }

    RestartRuntime();
    SceneSerializer registry;
    Board b = MakeBoard();
    registry.RegisterAll(b.root);
    Step();
    // Makes sure that the new machine starts out in "Closed", so that finding it in "Open" later
    // can come from the load alone.
    ASSERT_EQ(Machine(b).ActiveStateName(), "Closed");
    auto record = std::make_shared<SerializedScene>();
    ASSERT_TRUE(Platform::ReadRecord(text, *record));
    ASSERT_EQ(record->TileSaveData.size(), 2u);
    // The path starts at the root's name and is what ties a record to an object of the new
    // runtime, as no pointer survives the restart.
    EXPECT_EQ(record->TileSaveData[0]->SceneObjectPath, "Mission/Tiles/A1");
    registry.Load(record);

    EXPECT_TRUE(b.a1->IsVisible());
    EXPECT_FALSE(b.a2->IsVisible());
    EXPECT_TRUE(b.door->IsVisible());
    EXPECT_FALSE(b.chest->IsVisible());
    EXPECT_EQ(b.door->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 0.0f)) << "placed at once, without a frame";
    EXPECT_TRUE(b.door->IsTweening()) << "a saved visible node grows in";
    EXPECT_TRUE(b.door->Highlight.IsEmpty()) << "and gets no highlight";
    EXPECT_FLOAT_EQ(record->NodeSaveData[0]->RendererColor.r, 0.2f);
    EXPECT_EQ(Machine(b).ActiveStateName(), "Open") << "restarted in the saved state";
    // The count is restored and not added to: entering "Open" directly skips the action in
    // "Opening".
    EXPECT_EQ(Opened(b), 1) << "the saved count";
    EXPECT_EQ(Machine(b).Variables().FindString("Key")->Value, "Red");
    EXPECT_TRUE(b.sound->IsPlaying());
    EXPECT_FLOAT_EQ(b.sound->Volume(), 0.4f);

    // The given record is adopted and refilled by the next save.
    b.chest->Reveal(false, false, false);
    // Pointer equality again: after a load the registry saves into the record it was given, so the
    // caller's copy changes with every save.
    EXPECT_EQ(registry.Save(), record);
    // Chest is the second node, so its entry is at index 1, and it was hidden when the record was
    // loaded.
    EXPECT_TRUE(record->NodeSaveData[1]->Visible);
}

TEST_F(SceneSerializerTest, SavedHiddenThingsAreHiddenAtOnceAndAPlayingSourceKeepsPlaying) {
    SceneSerializer registry;
    Board b = MakeBoard();
    registry.RegisterAll(b.root);
    Step();
    // The outer record is copied so that Load gets a different object from the one Save keeps
    // returning.
    auto record = std::make_shared<SerializedScene>(*registry.Save()); // everything hidden, silent
    b.a1->Reveal(false);
    b.door->Reveal(false, false, false);
    b.sound->Play();
    // Loading is not symmetrical. Saved hidden tiles and nodes are hidden even if they are visible
    // now, but a source saved as silent is left playing.
    registry.Load(record);
    EXPECT_FALSE(b.a1->IsVisible());
    EXPECT_FALSE(b.door->IsVisible());
    EXPECT_FALSE(b.door->IsTweening()) << "hidden without the shrink";
    EXPECT_TRUE(b.sound->IsPlaying()) << "a playing source is not stopped";
}

TEST_F(SceneSerializerTest, SavedPathsResolveOnlyInsideTheRegisteredTreeOnActiveObjectsWithTheComponent) {
    SceneSerializer registry;
    Board mine = MakeBoard("Mission");
    // Built like the registered tree but never registered, so a path into it has to find nothing
    // even though the object exists.
    Board other = MakeBoard("Elsewhere");
    Board prefix = MakeBoard("Mission2"); // starts like the registered root
    registry.RegisterAll(mine.root);
    // A same-named sibling without the serializer, placed before the real one.
    SceneObject* decoy = Child(mine.root->FindChild("Tiles"), "A2");
    // The children of Tiles are now A1, the bare A2, then the real A2. The first match by name has
    // no serializer, so the search has to go on past it.
    decoy->SetSiblingIndex(1);
    Step();

    struct Case {
        const char* name;
        std::string path;
        MapTile* expectShown; // null: no tile is shown
    };
    const std::vector<Case> cases = {
        {"inside the tree", "Mission/Tiles/A1", mine.a1},
        {"past a same-named object without the serializer", "Mission/Tiles/A2", mine.a2},
        {"another tree with the same layout", "Elsewhere/Tiles/A1", nullptr},
        {"a root whose name starts like ours", "Mission2/Tiles/A1", nullptr},
        {"an object without a tile serializer", "Mission/Nodes/Door", nullptr},
        {"the root itself", "Mission", nullptr},
        {"a trailing slash", "Mission/Tiles/A1/", nullptr},
        {"empty", "", nullptr},
    };
    for (const auto& c : cases) {
        // Everything is hidden before each case, so a tile shown by the previous one cannot pass
        // for a result.
        for (MapTile* t : {mine.a1, mine.a2, other.a1, prefix.a1}) t->Hide(false);
        auto record = std::make_shared<SerializedScene>();
        auto tile = std::make_shared<SavedTile>();
        tile->SceneObjectPath = c.path;
        tile->Visible = true;
        record->TileSaveData.push_back(tile);
        registry.Load(record);
        // All four tiles are compared, so a load that showed the right tile and a wrong one as
        // well would fail. Where null is expected, none of them may be visible.
        for (MapTile* t : {mine.a1, mine.a2, other.a1, prefix.a1})
            EXPECT_EQ(t->IsVisible(), t == c.expectShown) << c.name << ": " << t->Object().FullPath();
    }

    // An inactive object is not found, and neither is anything once its tree is unregistered.
    auto record = std::make_shared<SerializedScene>();
    auto tile = std::make_shared<SavedTile>();
    tile->SceneObjectPath = "Mission/Tiles/A1";
    tile->Visible = true;
    record->TileSaveData.push_back(tile);
    mine.a1->Hide(false);
    mine.a1->Object().SetActive(false);
    registry.Load(record);
    // Active again before the check, so that the tile counts as hidden because the load passed it
    // over and not because its object is off.
    mine.a1->Object().SetActive(true);
    EXPECT_FALSE(mine.a1->IsVisible()) << "inactive at load time";
    // The same record is loaded once more; the object is active again, so only the missing
    // registration can keep it hidden.
    registry.UnregisterAll(mine.root);
    registry.Load(record);
    EXPECT_FALSE(mine.a1->IsVisible()) << "unregistered tree";
    EXPECT_TRUE(registry.TileSerializers().empty());
}

TEST_F(SceneSerializerTest, RegisteringTwiceRefusesMachinesAndTilesAndKeepsTheRestOnce) {
    SceneSerializer registry;
    Board b = MakeBoard();
    registry.RegisterAll(b.root);
    Step();
    _log.Clear();
    // Registering a tree again is uneven by kind: tiles and the machine are refused with an error
    // each, while nodes and the audio source are passed over without one. Two tiles and one
    // machine give three errors.
    registry.RegisterAll(b.root);
    const auto errors = _log.Errors();
    ASSERT_EQ(errors.size(), 3u) << "one machine serializer, two tile serializers";
    // Tiles are registered before machines, so A1 is the first error and the machine on Quest the
    // last.
    EXPECT_NE(errors[0].find("Trying to add duplicate of serializer on Mission/Tiles/A1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[2].find("Trying to add duplicate of serializer on Mission/Quest"), std::string::npos) << errors[2];
    EXPECT_EQ(registry.TileSerializers().size(), 2u);
    EXPECT_EQ(registry.FsmSerializers().size(), 1u);
    EXPECT_EQ(registry.NodeSerializers().size(), 2u);
    EXPECT_EQ(registry.AudioSourceSerializers().size(), 1u);
    EXPECT_TRUE(registry.IsRegistered(b.quest->GetComponent<FsmSerializer>()));
    // Registering also leaves a reference to the registry on the component itself.
    EXPECT_EQ(b.quest->GetComponent<FsmSerializer>()->RegisteredSceneSerializer.Get(), &registry);

    // A serializer destroyed while registered is a dead entry that a save skips.
    Platform::DestroyImmediate(&b.chest->Object());
    auto saved = registry.Save();
    ASSERT_EQ(saved->NodeSaveData.size(), 1u);
    EXPECT_EQ(saved->NodeSaveData[0]->SceneObjectPath, "Mission/Nodes/Door");
    EXPECT_EQ(saved->FSMSaveData.size(), 1u);
    EXPECT_EQ(saved->AudioSourceSaveData.size(), 1u);
}

TEST_F(SceneSerializerTest, ABoardsOwnTreeIsSavedAsIfRegisteredOnceAndIsLeftUnregistered) {
    Board mine = MakeBoard("Mission");
    Board other = MakeBoard("Elsewhere");
    Step();

    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and get the
        // registry and both boards as arguments.
        void (*registerSome)(SceneSerializer&, const Board& mine, const Board& other);
        size_t tiles, machines, nodes, sources; // written by a save given the tree
        size_t registeredNodes;                 // the registry's own list, untouched by the save
    };
    const std::vector<Case> cases = {
        {"nothing registered", [](SceneSerializer&, const Board&, const Board&) {}, 2, 1, 2, 1, 0},
        {"the tree registered", [](SceneSerializer& r, const Board& m, const Board&) { r.RegisterAll(m.root); }, 2, 1, 2, 1, 2},
        {"some of it registered alone, and another tree",
         [](SceneSerializer& r, const Board& m, const Board& o) {
             // Door, Quest and A2 are now known both from the registry and from the tree given to
             // the save, and must be written once. With the other board that makes 4 tiles, 2
             // machines, 4 nodes and 2 sources. The registry's own list holds 3 nodes: Door and
             // the two of the other board.
             r.Register(m.door->GetComponent<NodeSerializer>());
             r.Register(m.quest->GetComponent<FsmSerializer>());
             r.Register(m.a2->GetComponent<TileSerializer>());
             r.RegisterAll(o.root);
         },
         4, 2, 4, 2, 3},
    };
    for (const auto& c : cases) {
        // A new registry for each case, while the boards are shared, so registrations from one
        // case do not reach the next.
        SceneSerializer registry;
        c.registerSome(registry, mine, other);
        // Remembered beforehand because it differs by case, and the save has to leave it as it
        // was.
        const bool questRegistered = registry.IsRegistered(mine.quest->GetComponent<FsmSerializer>());
        auto saved = registry.Save(mine.root);
        ASSERT_TRUE(saved) << c.name;
        EXPECT_EQ(saved->TileSaveData.size(), c.tiles) << c.name;
        EXPECT_EQ(saved->FSMSaveData.size(), c.machines) << c.name;
        EXPECT_EQ(saved->NodeSaveData.size(), c.nodes) << c.name;
        EXPECT_EQ(saved->AudioSourceSaveData.size(), c.sources) << c.name;
        // No object is written twice, and every object of the tree is written.
        std::set<std::string> paths;
        // A path written twice would enter the set once but be counted twice. The comparison works
        // across all four kinds because no object of the boards carries two serializers.
        size_t written = 0;
        auto collect = [&](const auto& records) {
            for (const auto& r : records) {
                // A failed assertion returns from the lambda alone, which must therefore return
                // void; the test itself goes on.
                ASSERT_TRUE(r) << c.name;
                paths.insert(r->SceneObjectPath);
                ++written;
            }
        };
        collect(saved->TileSaveData);
        collect(saved->FSMSaveData);
        collect(saved->NodeSaveData);
        collect(saved->AudioSourceSaveData);
        EXPECT_EQ(paths.size(), written) << c.name;
        for (const char* path : {"Mission/Tiles/A1", "Mission/Tiles/A2", "Mission/Nodes/Door", "Mission/Nodes/Chest", "Mission/Quest", "Mission/Sound"})
            EXPECT_EQ(paths.count(path), 1u) << c.name << ": " << path;
        // The save registered nothing.
        EXPECT_EQ(registry.NodeSerializers().size(), c.registeredNodes) << c.name;
        EXPECT_EQ(registry.IsRegistered(mine.quest->GetComponent<FsmSerializer>()), questRegistered) << c.name;
        // The tree counts for one call only: with nothing registered, this save goes from two node
        // records back to none.
        EXPECT_EQ(registry.Save()->NodeSaveData.size(), c.registeredNodes) << c.name << ": without the tree, only the registered";
    }
    // The second case did register this source, but its registry ended with that pass of the loop,
    // and the reference has to read as null afterwards as well.
    EXPECT_EQ(mine.sound->GetComponent<AudioSourceSerializer>()->RegisteredSceneSerializer.Get(), nullptr)
        << "a save does not tie the tree's components to the registry";
}

// The same round trip with nothing registered on either side: the root handed to Save and Load
// takes the place of RegisterAll.
TEST_F(SceneSerializerTest, AnUnregisteredBoardSavedWithItsOwnTreeComesBackInAFreshRuntime) {
    std::string text;
    {
        SceneSerializer registry;
        Board b = MakeBoard();
        Step();
        b.a1->Reveal(false);
        b.door->Reveal(false, false, false);
        b.door->MoveTo({3.0f, 1.0f, 0.0f}, false, nullptr);
        Machine(b).SendEvent("OPEN");
        b.sound->Play();
        // The shared pointer returned by Save lives until the end of this statement, which is long
        // enough for the raw pointer to be written out.
        ASSERT_TRUE(SceneSerializer::WriteJSONToDisk(&text, registry.Save(b.root).get()));
    }

    RestartRuntime();
    SceneSerializer registry;
    Board b = MakeBoard();
    // Gives the new board a frame before the load, as in the registered round trip, so that the
    // saved state is applied to a machine already running.
    Step();
    auto record = std::make_shared<SerializedScene>();
    ASSERT_TRUE(Platform::ReadRecord(text, *record));
    // Without the root the registry would know no objects at all, and every path in the record
    // would go unmatched.
    registry.Load(record, b.root);
    EXPECT_TRUE(b.a1->IsVisible());
    EXPECT_FALSE(b.a2->IsVisible());
    EXPECT_TRUE(b.door->IsVisible());
    EXPECT_FALSE(b.chest->IsVisible());
    EXPECT_EQ(b.door->GetTransform().Position(), glm::vec3(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(Machine(b).ActiveStateName(), "Open");
    EXPECT_EQ(Opened(b), 1);
    EXPECT_TRUE(b.sound->IsPlaying());
}
