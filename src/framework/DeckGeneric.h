/*
 * Holds cards in a vector whose front is the top and reports emptiness through two events. One
 * fires when a removal or draw leaves no cards, the other when a draw or peek finds none, before
 * the result is decided. The two-pile deck hooks its refill to the second event, so the discards
 * return only when a card is next asked for, not when the last one is drawn.
 */
#pragma once
// A deck of cards, top at index 0, with draw, peek, random insertion and shuffle.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/QRNDebug.h"
#include "framework/QRNRandom.h"
#include "platform/base/Delegate.h"

namespace QRN::Common {

using DeckEventHandler = Platform::Delegate<>;

template <class T>
class DeckGeneric {
public:
    std::vector<T> cards;
    // Raised when a removal or draw left the deck empty.
    DeckEventHandler BecameEmpty;
    // Raised when a draw or peek finds the deck empty; a handler may refill it.
    DeckEventHandler Empty;

    void AddCard(const T& toAdd) { cards.push_back(toAdd); }
    void AddCards(const std::vector<T>& cardsToAdd) { cards.insert(cards.end(), cardsToAdd.begin(), cardsToAdd.end()); }
    void AddCardAtIndex(int insertIndex, const T& toAdd) {
        // An index outside the deck is pulled to the nearest end: with 3 cards, -1 inserts on top
        // and 9 appends at the bottom.
        int index = std::clamp(insertIndex, 0, static_cast<int>(cards.size()));
        cards.insert(cards.begin() + index, toAdd);
    }
    // Never below the last card; an empty deck takes it at 0.
    void AddCardRandomlyInDeck(const T& toAdd) {
        // The bound passed is the card count, while Shuffle passes one more so that a card can
        // also land at the bottom.
        int index = QRNRandom::Random(0, static_cast<int>(cards.size()));
        cards.insert(cards.begin() + std::clamp(index, 0, static_cast<int>(cards.size())), toAdd);
    }

    // Takes out only the first equal card; duplicates stay. The event also fires when the deck was
    // empty already and nothing was found.
    void RemoveCard(const T& toRemove) {
        auto it = std::find(cards.begin(), cards.end(), toRemove);
        if (it != cards.end()) cards.erase(it);
        if (cards.empty()) FireBecameEmptyEvent();
    }
    // Raises no event, unlike RemoveCard, so clearing a deck does not set off its listeners.
    void RemoveAll() { cards.clear(); }

    bool Contains(const T& card) const { return std::find(cards.begin(), cards.end(), card) != cards.end(); }
    int Count() const { return static_cast<int>(cards.size()); }
    std::vector<T> GetAllCards() const { return cards; }

    // Each card goes to a random place of the new order, top to bottom both possible.
    void Shuffle() {
        // Insertion shuffle: the third card, for example, finds two already placed and picks one
        // of the three gaps at 0, 1 or 2. Each insertion shifts the cards behind it, so the cost
        // grows with the square of the deck size.
        std::vector<T> shuffled;
        shuffled.reserve(cards.size());
        for (const T& card : cards) {
            int index = QRNRandom::Random(0, static_cast<int>(shuffled.size()) + 1);
            shuffled.insert(shuffled.begin() + std::clamp(index, 0, static_cast<int>(shuffled.size())), card);
        }
        cards = std::move(shuffled);
    }

    std::optional<T> DrawCard() {
        if (cards.empty()) FireEmptyEvent();
        // Tested again because the handler may just have refilled the deck; only a deck that is
        // still empty yields no card.
        if (cards.empty()) return std::nullopt;
        T card = cards.front();
        cards.erase(cards.begin());
        // The card is already copied and removed here, so a handler sees the deck without it.
        if (cards.empty()) FireBecameEmptyEvent();
        return card;
    }

    // A skip of 0 looks at the top card. Only an empty deck raises the event; a skip past the end
    // of a filled deck returns nothing and causes no refill.
    std::optional<T> PeekNextCard(int skipQty = 0) {
        if (cards.empty()) FireEmptyEvent();
        if (cards.empty() || skipQty < 0 || skipQty >= static_cast<int>(cards.size())) return std::nullopt;
        return cards[static_cast<size_t>(skipQty)];
    }

    // On the draw deck of a DiscardDeckGeneric this also drops the refill handler, after which the
    // discards no longer come back by themselves.
    void RemoveEventListeners() {
        BecameEmpty.Clear();
        Empty.Clear();
    }
    void FireEmptyEvent() { Empty.Invoke(); }
    void FireBecameEmptyEvent() { BecameEmpty.Invoke(); }

    // One card per line, top first.
    std::string ToString() const {
        std::string out;
        for (const T& card : cards) out += QRNDebug::ToText(card) + "\n";
        return out;
    }
};

// A draw deck and a discard deck; an empty draw deck takes the shuffled discards.
template <class T>
class DiscardDeckGeneric {
public:
    DiscardDeckGeneric() { Hook(); }
    explicit DiscardDeckGeneric(const std::vector<T>& startingDeck) {
        // Hooked in every constructor, since the refill works only through this handler.
        Hook();
        drawCards.AddCards(startingDeck);
        drawCards.Shuffle();
    }
    DiscardDeckGeneric(const std::vector<T>& drawDeck, const std::vector<T>& discardDeck) {
        Hook();
        // Both piles keep the given order; only the constructor with a single pile shuffles.
        drawCards.AddCards(drawDeck);
        discardCards.AddCards(discardDeck);
    }
    // The draw deck's handler points at this object.
    DiscardDeckGeneric(const DiscardDeckGeneric&) = delete;
    DiscardDeckGeneric& operator=(const DiscardDeckGeneric&) = delete;

    DeckGeneric<T> drawCards;
    DeckGeneric<T> discardCards;

    void AddDrawCards(const std::vector<T>* cardsToAdd) {
        if (cardsToAdd) drawCards.AddCards(*cardsToAdd);
    }
    void AddDiscardCards(const std::vector<T>* cardsToAdd) {
        if (cardsToAdd) discardCards.AddCards(*cardsToAdd);
    }
    std::optional<T> DrawCard() { return drawCards.DrawCard(); }
    void DiscardCard(const T& toDiscard) { discardCards.AddCard(toDiscard); }
    std::vector<T> GetDrawCards() const { return drawCards.GetAllCards(); }
    std::vector<T> GetDiscardCards() const { return discardCards.GetAllCards(); }
    // Not a pure read: on an empty draw deck the peek triggers the refill, so the discards move
    // over and are shuffled first.
    std::optional<T> GetDrawCardAtIndex(int index) { return drawCards.PeekNextCard(index); }
    std::optional<T> GetDiscardCardAtIndex(int index) { return discardCards.PeekNextCard(index); }
    int GetDrawCount() const { return drawCards.Count(); }
    int GetDiscardCount() const { return discardCards.Count(); }
    void ShuffleDraw() { drawCards.Shuffle(); }
    void ClearDeck() {
        drawCards.RemoveAll();
        discardCards.RemoveAll();
    }
    void MoveCardFromDiscardToDraw(const T& toMove, int newIndex) {
        // Without this test a card that is not in the pile would be added to the other one,
        // creating a duplicate.
        if (!discardCards.Contains(toMove)) return;
        discardCards.RemoveCard(toMove);
        drawCards.AddCardAtIndex(newIndex, toMove);
    }
    void MoveCardFromDrawToDiscard(const T& toMove, int newIndex) {
        if (!drawCards.Contains(toMove)) return;
        drawCards.RemoveCard(toMove);
        discardCards.AddCardAtIndex(newIndex, toMove);
    }
    // With 0 draw cards and 5 discards, the next draw moves all 5 over, shuffles them and takes
    // the top one, leaving 4. If both piles are empty nothing changes and the draw returns no
    // card.
    void HandleDrawDeckEmpty() {
        drawCards.AddCards(discardCards.GetAllCards());
        discardCards.RemoveAll();
        drawCards.Shuffle();
    }

private:
    void Hook() {
        drawCards.Empty.Add([this] { HandleDrawDeckEmpty(); });
    }
};

} // namespace QRN::Common
