/*
 * Replaces the global allocation operators so that, while an AllocationBudget exists, allocations
 * count against a byte limit and fail once they would pass it. A header in front of each block
 * records its size and whether it was counted, so Release takes back exactly what Allocate added.
 * The limit, the live count, the refused flag and the arming flag are the state shared by the
 * budget object and the operators.
 */
#include "tests/support/AllocationBudget.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<bool> g_refused{false};
std::atomic<std::int64_t> g_live{0};
std::int64_t g_limit = 0;

// Each block carries its size and whether it counts against the budget, in front of it;
// 16 bytes keep the block as aligned as malloc's.
struct alignas(16) Header {
    std::size_t size;
    bool counted;
};
static_assert(sizeof(Header) == 16);

void* Allocate(std::size_t size)
{
    bool counted = false;
    if (g_armed.load(std::memory_order_relaxed)) {
        const auto wanted = static_cast<std::int64_t>(size);
        // fetch_add reserves before the check, so concurrent callers each see the others' bytes;
        // e.g. limit 100, 80 live, a request for 30 sums to 110, so the 30 is given back and the
        // refusal recorded.
        if (g_live.fetch_add(wanted) + wanted > g_limit) {
            g_live.fetch_sub(wanted);
            g_refused.store(true);
            return nullptr;
        }
        counted = true;
    }
    void* raw = std::malloc(sizeof(Header) + size);
    if (raw == nullptr) {
        // A malloc failure after a counted reservation gives the bytes back, so the live count
        // matches what is really held.
        if (counted)
            g_live.fetch_sub(static_cast<std::int64_t>(size));
        return nullptr;
    }
    auto* header = static_cast<Header*>(raw);
    header->size = size;
    header->counted = counted;
    // The caller gets the memory just past the header; Release steps back one Header to find it.
    return header + 1;
}

void Release(void* block) noexcept
{
    if (block == nullptr)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    // Blocks made while unarmed are uncounted, so freeing them later leaves the live count
    // untouched.
    if (header->counted)
        g_live.fetch_sub(static_cast<std::int64_t>(header->size));
    std::free(header);
}

void* AllocateOrThrow(std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}

} // namespace

namespace quillon::testing {

AllocationBudget::AllocationBudget(std::size_t bytes)
{
    g_limit = static_cast<std::int64_t>(bytes);
    g_live.store(0);
    g_refused.store(false);
    g_armed.store(true);
}

// Only disarms; the counts are reset by the next constructor.
AllocationBudget::~AllocationBudget() { g_armed.store(false); }

bool AllocationBudget::Refused() { return g_refused.load(); }

} // namespace quillon::testing

// The replaceable global forms; the aligned ones keep the library's own pair.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
