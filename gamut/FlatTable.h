#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The device-boundary builder's tables: edges by their two vertex indices, and an insert-only
// hash table.
namespace quillon::boundary {

// The key of the edge between vertices a and b, the same either way round.
inline std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

struct EdgeKeyHash {
    std::size_t operator()(std::uint64_t k) const noexcept
    {
        k ^= k >> 33;
        k *= 0xFF51AFD7ED558CCDull;
        k ^= k >> 33;
        k *= 0xC4CEB9FE1A85EC53ull;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
};

// Insert-only hash table with linear probing, values in insertion order. The builder only
// ever adds vertices and edges (an edge no triangle uses any more keeps its slot), and node
// tables of the standard library cost more than the whole evaluation.
template <typename Key, typename Value, typename Hash>
class FlatTable {
public:
    static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

    std::size_t size() const { return m_values.size(); }
    Value& operator[](std::size_t index) { return m_values[index]; }

    // Index of key's value, added as `value` when missing; second is true when added.
    std::pair<std::size_t, bool> Insert(const Key& key, const Value& value)
    {
        if (2 * (m_values.size() + 1) > m_slots.size())
            Grow();
        std::size_t at = Hash{}(key) & m_mask;
        for (;; at = (at + 1) & m_mask) {
            const std::uint32_t slot = m_slots[at];
            if (slot == kMissing)
                break;
            if (m_keys[slot] == key)
                return {slot, false};
        }
        m_slots[at] = static_cast<std::uint32_t>(m_values.size());
        m_keys.push_back(key);
        m_values.push_back(value);
        return {m_values.size() - 1, true};
    }

    // Index of key's value; kMissing when missing.
    std::size_t Find(const Key& key) const
    {
        if (m_slots.empty())
            return kMissing;
        for (std::size_t at = Hash{}(key) & m_mask;; at = (at + 1) & m_mask) {
            const std::uint32_t slot = m_slots[at];
            if (slot == kMissing)
                return kMissing;
            if (m_keys[slot] == key)
                return slot;
        }
    }

    std::size_t bytes() const
    {
        return m_slots.capacity() * sizeof(std::uint32_t) + m_keys.capacity() * sizeof(Key) +
               m_values.capacity() * sizeof(Value);
    }

private:
    void Grow()
    {
        const std::size_t slots = std::max<std::size_t>(1024, 2 * m_slots.size());
        m_slots.assign(slots, kMissing);
        m_mask = slots - 1;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            std::size_t at = Hash{}(m_keys[i]) & m_mask;
            while (m_slots[at] != kMissing)
                at = (at + 1) & m_mask;
            m_slots[at] = static_cast<std::uint32_t>(i);
        }
    }

    std::vector<std::uint32_t> m_slots; // index into keys and values, kMissing when free
    std::vector<Key> m_keys;
    std::vector<Value> m_values;
    std::size_t m_mask = 0;
};

} // namespace quillon::boundary
