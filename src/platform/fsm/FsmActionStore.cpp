#include <new>

#include "platform/fsm/FsmStateAction.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define KX_FSM_STORE_ASAN 1
#endif
#endif

namespace Platform {
namespace {

// Before each action: where its memory came from, so that its delete knows whether to free it.
struct alignas(std::max_align_t) SlotHeader {
    FsmActionStore* store;
};
constexpr size_t kHeader = sizeof(SlotHeader);

thread_local FsmActionStore* t_placing = nullptr;

size_t RoundUp(size_t bytes) {
    constexpr size_t a = alignof(std::max_align_t);
    return (bytes + a - 1) / a * a;
}

// Under the address sanitizer the headers and the free room of a block stay unreadable, so that an
// overrun from one action into the next, or a use of a deleted one, is still caught.
void Poison([[maybe_unused]] const void* p, [[maybe_unused]] size_t bytes) {
#ifdef KX_FSM_STORE_ASAN
    ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
}
void Unpoison([[maybe_unused]] const void* p, [[maybe_unused]] size_t bytes) {
#ifdef KX_FSM_STORE_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
}

} // namespace

size_t FsmActionStore::SlotSize(size_t objectBytes) { return kHeader + RoundUp(objectBytes); }

void FsmActionStore::Reserve(size_t bytes) {
    if (_block || bytes == 0) return;
    _block = static_cast<std::byte*>(::operator new(bytes));
    _capacity = bytes;
    Poison(_block, _capacity);
}

FsmActionStore::~FsmActionStore() {
    if (!_block) return;
    Unpoison(_block, _capacity);
    ::operator delete(_block);
}

size_t FsmActionStore::ListSize(size_t count, size_t entryBytes) { return RoundUp(count * entryBytes); }

void* FsmActionStore::Take(size_t room) {
    if (!_block || _capacity - _used < room) return nullptr;
    std::byte* p = _block + _used;
    _used += room;
    Unpoison(p, room);
    return p;
}

FsmActionStore::Placing::Placing(FsmActionStore& store) : _previous(t_placing) { t_placing = &store; }
FsmActionStore::Placing::~Placing() { t_placing = _previous; }

void* FsmStateAction::operator new(std::size_t size) {
    FsmActionStore* store = t_placing;
    void* slot = store ? store->Take(FsmActionStore::SlotSize(size)) : nullptr;
    if (!slot) {
        store = nullptr;
        slot = ::operator new(kHeader + size);
    }
    new (slot) SlotHeader{store};
    Poison(slot, kHeader);
    return static_cast<std::byte*>(slot) + kHeader;
}

void FsmStateAction::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::byte* slot = static_cast<std::byte*>(p) - kHeader;
    Unpoison(slot, kHeader);
    if (reinterpret_cast<SlotHeader*>(slot)->store) {
        // Its room goes back with the store's block.
        Poison(slot, FsmActionStore::SlotSize(size));
        return;
    }
    ::operator delete(slot);
}

} // namespace Platform
