#pragma once
#include <cstddef>
#include <cstdint>

namespace quillon {

// Big-endian reads used by every parser of profile bytes; false when out of range.
bool ReadBigEndian32(const std::uint8_t* data, std::size_t size, std::size_t offset, std::uint32_t& value);
bool ReadBigEndian16(const std::uint8_t* data, std::size_t size, std::size_t offset, std::uint16_t& value);

// Where the fields of an ICC profile's header and tag table sit, and their values read once.
struct IccHeader {
    static constexpr std::size_t kSize = 128;
    static constexpr std::size_t kDeclaredSizeOffset = 0;
    static constexpr std::size_t kVersionOffset = 8;
    static constexpr std::size_t kClassOffset = 12;
    static constexpr std::size_t kColourSpaceOffset = 16;
    static constexpr std::size_t kMagicOffset = 36;
    static constexpr std::uint32_t kMagic = 0x61637370; // 'acsp'
    // The tag table follows the header: a count, then 12-byte entries.
    static constexpr std::size_t kTagCountOffset = kSize;
    static constexpr std::size_t kTagTableOffset = kTagCountOffset + 4;
    static constexpr std::size_t kTagEntrySize = 12;

    std::uint32_t declaredSize = 0;
    std::uint32_t version = 0;
    std::uint32_t profileClass = 0;
    std::uint32_t colourSpace = 0;
    std::uint32_t magic = 0;

    // The fields of the first kSize bytes; the fields past `size` stay 0.
    static IccHeader Parse(const std::uint8_t* bytes, std::size_t size);
};

// The profile signature and room for the tag count: what a file must hold to be opened.
bool LooksLikeProfile(const std::uint8_t* data, std::size_t size);

// One entry of the tag table.
struct TagEntry {
    std::uint32_t signature = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The tag table of a profile's stored bytes, within the part the profile claims: its
// declared size when that is plausible, otherwise what the file holds.
class TagTable {
public:
    TagTable(const std::uint8_t* data, std::size_t size);

    // The count as the table states it (not checked against the file: the walk is).
    std::uint32_t Count() const;
    // Entry `index` (from 1), only when both the entry and the element it points to are inside.
    bool Entry(std::uint32_t index, TagEntry& entry) const;
    // The first entry of that signature; the walk stops at the first entry outside the file,
    // so no hostile count makes it long.
    bool Find(std::uint32_t signature, TagEntry& entry) const;
    const std::uint8_t* Data() const { return m_data; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

} // namespace quillon
