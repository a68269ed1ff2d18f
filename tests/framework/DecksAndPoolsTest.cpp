/*
 * Runs the card decks, the item manager, the random permutation, the object pool and the object
 * factory through small scenarios and checks their results, events and counts. Deck tests read the
 * static QRNRandom, whose count shows how many values a shuffle used, so the fixture resets it
 * around each test. The permutation test uses the platform's global generator instead. Pool tests
 * configure a component first and then step the runtime once, because the copies are built during
 * that step.
 */
#include <gtest/gtest.h>

#include <set>

#include "FrameworkTestSupport.h"
#include "framework/DeckGeneric.h"
#include "framework/Manager.h"
#include "framework/ObjectFactory.h"
#include "framework/Pool.h"
#include "framework/QRNRandom.h"
#include "framework/RandomPermutation.h"

using namespace QRN::Common;

namespace {

class Token : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.Token")
public:
    int started = 0;
};

// Opens up what the pool otherwise keeps to itself: the parent it made, its copies in order, and
// how often each copy was started.
class TokenPool : public Pool<Token> {
    PLATFORM_TYPE_NAME("QRN.Tests.TokenPool")
public:
    // Counts hand-outs per copy, so a copy that is reused reaches 2.
    void StartNewObject(Token* t) override { ++t->started; }
    void InitializePool(Platform::SceneObject* parent) override { initializedWith = parent; }
    Platform::SceneObject* initializedWith = nullptr;
    std::vector<Token*> Copies() const {
        std::vector<Token*> out;
        for (auto& r : _pool) out.push_back(r.Get());
        return out;
    }
};

class DecksTest : public ::testing::Test {
protected:
    // The generator is static, so its seed and count would carry over between tests. The exact
    // counts expected below hold only when each test starts from zero.
    void SetUp() override { QRNRandom::ResetForTests(); }
    void TearDown() override { QRNRandom::ResetForTests(); }
};

class PoolTest : public FrameworkTests::FixtureRuntimeTest {
protected:
    void SetUp() override {
        FixtureRuntimeTest::SetUp();
        // The template in the pool test names its component by the string "QRN.Tests.Token", which
        // has to be registered before it can be created from JSON.
        Platform::RegisterType<Token>();
    }
};

} // namespace

TEST_F(DecksTest, UnseededGeneratorSeedsItselfSoShufflesWork) {
    DeckGeneric<int> deck;
    deck.AddCards({1, 2, 3, 4, 5});
    deck.Shuffle();
    // A shuffle uses one random value per card, so five cards give a count of 5.
    EXPECT_EQ(QRNRandom::Count(), 5);
    std::vector<int> sorted = deck.GetAllCards();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
    for (int i = 0; i < 50; ++i) {
        // The upper bound is exclusive: Random(2, 5) yields 2, 3 or 4.
        int r = QRNRandom::Random(2, 5);
        ASSERT_GE(r, 2);
        ASSERT_LT(r, 5);
    }
}

TEST_F(DecksTest, SeedRestartsTheSequence) {
    QRNRandom::SetSeed(11);
    std::vector<int> first{QRNRandom::Random(0, 1000), QRNRandom::Random(0, 1000)};
    // Setting a seed also puts the count back to 0, even when the seed is the same as before.
    QRNRandom::SetSeed(11);
    EXPECT_EQ(QRNRandom::Count(), 0);
    std::vector<int> second{QRNRandom::Random(0, 1000), QRNRandom::Random(0, 1000)};
    EXPECT_EQ(first, second);
    float f = QRNRandom::Random(2.0f, 3.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LT(f, 3.0f);
}

TEST_F(DecksTest, OneCardDeckEmptiesThenRaisesEmpty) {
    DeckGeneric<std::string> deck;
    int becameEmpty = 0, empty = 0;
    // The two events differ: BecameEmpty is raised when the last card leaves, Empty when a draw or
    // a peek finds no card.
    deck.BecameEmpty.Add([&] { ++becameEmpty; });
    deck.Empty.Add([&] { ++empty; });
    deck.AddCard("ace");
    EXPECT_EQ(deck.DrawCard(), std::optional<std::string>("ace"));
    EXPECT_EQ(becameEmpty, 1);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(deck.DrawCard(), std::nullopt);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(deck.PeekNextCard(0), std::nullopt);
    EXPECT_EQ(empty, 2);
    // Removing an absent card from a deck that is already empty raises BecameEmpty again, so
    // listeners must accept repeats.
    deck.RemoveCard("nothing");
    EXPECT_EQ(becameEmpty, 2);
}

TEST_F(DecksTest, InsertionsAreClampedAndRandomOnesNeverGoBelowTheLast) {
    DeckGeneric<int> deck;
    deck.AddCards({1, 2});
    // Index 99 is clamped to the end, giving 1, 2, 3. Index -5 is then clamped to the front,
    // giving 0, 1, 2, 3.
    deck.AddCardAtIndex(99, 3);
    deck.AddCardAtIndex(-5, 0);
    EXPECT_EQ(deck.GetAllCards(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(deck.PeekNextCard(2), std::optional<int>(2));
    EXPECT_EQ(deck.PeekNextCard(4), std::nullopt);
    // The position is random, so one try proves little; thirty fresh decks are tried, and 3 must
    // stay last in each.
    for (int i = 0; i < 30; ++i) {
        DeckGeneric<int> d;
        d.AddCards({1, 2, 3});
        d.AddCardRandomlyInDeck(9);
        ASSERT_NE(d.cards.back(), 9);
    }
    DeckGeneric<int> emptyDeck;
    // With no last card to stay above, the new card simply becomes the only one.
    emptyDeck.AddCardRandomlyInDeck(7);
    EXPECT_EQ(emptyDeck.GetAllCards(), (std::vector<int>{7}));
    EXPECT_EQ(deck.ToString(), "0\n1\n2\n3\n");
}

TEST_F(DecksTest, EmptyDrawDeckTakesTheShuffledDiscards) {
    // The first draw finds no cards, so the three discards move over and one of them is taken.
    // That leaves 0 discards and 2 cards to draw.
    DiscardDeckGeneric<int> deck(std::vector<int>{}, std::vector<int>{4, 5, 6});
    std::optional<int> drawn = deck.DrawCard();
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(*drawn >= 4 && *drawn <= 6);
    EXPECT_EQ(deck.GetDiscardCount(), 0);
    EXPECT_EQ(deck.GetDrawCount(), 2);
    deck.DiscardCard(*drawn);
    deck.MoveCardFromDiscardToDraw(*drawn, 0);
    EXPECT_EQ(deck.GetDrawCardAtIndex(0), drawn);
    // 42 is not in the draw deck, so nothing moves and no discard is invented.
    deck.MoveCardFromDrawToDiscard(42, 0);
    EXPECT_EQ(deck.GetDiscardCount(), 0);
    deck.ClearDeck();
    // With both piles empty there is nothing to refill from, so the draw gives no card.
    EXPECT_EQ(deck.DrawCard(), std::nullopt);
}

TEST_F(DecksTest, StartingDeckIsShuffledIntoTheDrawDeck) {
    DiscardDeckGeneric<int> deck(std::vector<int>{1, 2, 3});
    EXPECT_EQ(deck.GetDrawCount(), 3);
    // The constructor itself shuffles, which shows as three random values for three cards.
    EXPECT_EQ(QRNRandom::Count(), 3);
}

TEST(ManagerTest, EventsOnAddRemoveAndClear) {
    Manager<int> manager;
    int added = 0, removed = 0, empty = 0;
    manager.ItemAdded.Add([&](int) { ++added; });
    manager.ItemRemoved.Add([&](int) { ++removed; });
    manager.Empty.Add([&] { ++empty; });
    for (int i : {1, 2, 3}) manager.Add(i);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(manager.IndexOf(2), 1);
    // Removing an item that was never added raises no event.
    manager.Remove(99);
    EXPECT_EQ(removed, 0);
    // Clearing raises ItemRemoved for each of the three items, but Empty just once.
    manager.Clear();
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(manager.Count(), 0);
}

TEST(ManagerTest, InvalidIndexIsLogged) {
    TestSupport::LogCapture log;
    Manager<std::string> manager;
    manager.Add("a");
    EXPECT_EQ(manager[0], "a");
    // An index out of range gives a default value, here the empty string, and logs one error.
    EXPECT_EQ(manager.GetItemAtIndex(3), "");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Invalid index: 3");
}

TEST(RandomPermutationTest, HandsOutEveryNumberOncePerRound) {
    Platform::Random::InitState(5);
    RandomPermutation single(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(single.GetNextNumber(), 0);
    RandomPermutation perm(6);
    for (int round = 0; round < 3; ++round) {
        // A new set for each round: six calls must cover 0 to 5 without a repeat before the next
        // round begins.
        std::set<int> seen;
        for (int i = 0; i < 6; ++i) seen.insert(perm.GetNextNumber());
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
    }
    // Building a permutation of 4 takes 4 values from the global generator. The helper reseeds
    // that generator, so later values no longer follow the seed set above.
    EXPECT_EQ(FrameworkTests::GlobalDrawsOf([] { RandomPermutation p(4); }), 4);
}

TEST_F(PoolTest, CopiesAreHandedOutInARingStartingWithTheSecond) {
    auto* obj = Platform::SceneObject::Create("Pool");
    obj->GetTransform().SetLocalPosition({3, 0, 0});
    auto* pool = obj->AddComponent<TokenPool>();
    // Size and template must be set before the step, which reads them to build the copies.
    pool->_poolSize = 3;
    pool->_template = std::make_shared<Platform::TemplateAsset>();
    pool->_template->tree = Platform::Json::parse(R"({"name": "Tok", "components": [{"type": "QRN.Tests.Token"}]})");
    Step();
    ASSERT_NE(pool->initializedWith, nullptr);
    EXPECT_EQ(pool->initializedWith->Name(), "Pool Parent: QRN.Tests.Token");
    EXPECT_EQ(pool->initializedWith->Parent(), obj);
    auto copies = pool->Copies();
    ASSERT_EQ(copies.size(), 3u);
    for (Token* c : copies) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Object().Parent(), pool->initializedWith);
        EXPECT_EQ(c->GetTransform().LocalPosition(), glm::vec3(0));
    }
    std::vector<Token*> handed;
    // The ring moves on before it hands out a copy, so three copies come out as 1, 2, 0, 1. The
    // fourth call reuses copy 1, still held by the first caller, and starts it a second time.
    for (int i = 0; i < 4; ++i) handed.push_back(pool->SpawnObjectFromPool({0, 5, 0}, glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(handed, (std::vector<Token*>{copies[1], copies[2], copies[0], copies[1]}));
    EXPECT_EQ(copies[1]->started, 2);
    EXPECT_NEAR(copies[1]->GetTransform().Position().y, 5.0f, 1e-5f);
}

// The first pool has no template and the second has size 0. Neither can build copies, so spawning
// returns null.
TEST_F(PoolTest, PoolWithoutTemplateOrSizeWarns) {
    auto* a = Platform::SceneObject::Create("A")->AddComponent<TokenPool>();
    auto* b = Platform::SceneObject::Create("B")->AddComponent<TokenPool>();
    b->_template = std::make_shared<Platform::TemplateAsset>();
    b->_poolSize = 0;
    Step();
    EXPECT_TRUE(_log.Contains("Invalid Pool Size given"));
    EXPECT_EQ(a->SpawnObjectFromPool({0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(b->SpawnObjectFromPool({0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
}

TEST_F(PoolTest, ObjectFactoryMakesANamedObjectWithItsComponent) {
    auto* parent = Platform::SceneObject::Create("Parent");
    // The object takes its name from the component's type name, and the position and scale are
    // applied as local values under the parent.
    Token* t = ObjectFactory::CreateObject<Token>(parent, {1, 2, 3}, glm::quat(1, 0, 0, 0), {2, 2, 2});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Object().Name(), "QRN.Tests.Token");
    EXPECT_EQ(t->Object().Parent(), parent);
    EXPECT_EQ(t->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(t->GetTransform().LocalScale(), glm::vec3(2, 2, 2));
}
