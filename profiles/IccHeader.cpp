/*
 * Provides bounds-checked big-endian reads and the ICC header and tag-table walks built on them.
 * Every read goes through ReadBigEndian32 or ReadBigEndian16, which return false instead of
 * reading past size. Because of that, Parse, LooksLikeProfile and TagTable can take any byte
 * count. TagTable limits itself to the declared profile size when that size is plausible. It
 * checks each entry, and the element the entry points to, before reporting it.
 */
#include "profiles/IccHeader.h"

namespace quillon {

bool ReadBigEndian32(const std::uint8_t* data, std::size_t size, std::size_t offset, std::uint32_t& value)
{
    // offset > size is tested first so that size - offset cannot wrap; for example, size 130 and
    // offset 128 leave 2 bytes, and the read fails.
    if (!data || offset > size || size - offset < 4)
        return false;
    value = (std::uint32_t(data[offset]) << 24) | (std::uint32_t(data[offset + 1]) << 16) |
            (std::uint32_t(data[offset + 2]) << 8) | std::uint32_t(data[offset + 3]);
    return true;
}

bool ReadBigEndian16(const std::uint8_t* data, std::size_t size, std::size_t offset, std::uint16_t& value)
{
    if (!data || offset > size || size - offset < 2)
        return false;
    value = static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
    return true;
}

IccHeader IccHeader::Parse(const std::uint8_t* bytes, std::size_t size)
{
    IccHeader header;
    // Clamping keeps every read inside the 128-byte header; a field cut off by a short buffer
    // keeps its 0.
    if (size > kSize)
        size = kSize;
    ReadBigEndian32(bytes, size, kDeclaredSizeOffset, header.declaredSize);
    ReadBigEndian32(bytes, size, kVersionOffset, header.version);
    ReadBigEndian32(bytes, size, kClassOffset, header.profileClass);
    ReadBigEndian32(bytes, size, kColourSpaceOffset, header.colourSpace);
    ReadBigEndian32(bytes, size, kMagicOffset, header.magic);
    return header;
}

bool LooksLikeProfile(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t magic = 0, count = 0;
    return ReadBigEndian32(data, size, IccHeader::kMagicOffset, magic) && magic == IccHeader::kMagic &&
           ReadBigEndian32(data, size, IccHeader::kTagCountOffset, count);
}

TagTable::TagTable(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size)
{
    std::uint32_t declared = 0;
    // The declared size can only shrink the range: it must cover the header and the count (132
    // bytes) and be below the real size.
    if (ReadBigEndian32(data, size, IccHeader::kDeclaredSizeOffset, declared) &&
        declared >= IccHeader::kTagTableOffset && declared < size)
        m_size = declared;
}

std::uint32_t TagTable::Count() const
{
    std::uint32_t count = 0;
    ReadBigEndian32(m_data, m_size, IccHeader::kTagCountOffset, count);
    return count;
}

bool TagTable::Entry(std::uint32_t index, TagEntry& entry) const
{
    if (index < 1)
        return false;
    // The position is computed in 64 bits so that a large index cannot wrap; entry 1 sits at bytes
    // 132 to 143.
    const std::uint64_t at = IccHeader::kTagTableOffset + std::uint64_t(index - 1) * IccHeader::kTagEntrySize;
    if (at + IccHeader::kTagEntrySize > m_size)
        return false;
    const auto pos = static_cast<std::size_t>(at);
    if (!ReadBigEndian32(m_data, m_size, pos, entry.signature) ||
        !ReadBigEndian32(m_data, m_size, pos + 4, entry.offset) ||
        !ReadBigEndian32(m_data, m_size, pos + 8, entry.size))
        return false;
    return std::uint64_t(entry.offset) + entry.size <= m_size;
}

bool TagTable::Find(std::uint32_t signature, TagEntry& entry) const
{
    const std::uint32_t count = Count();
    for (std::uint32_t i = 1; i <= count && Entry(i, entry); ++i)
        if (entry.signature == signature)
            return true;
    return false;
}

} // namespace quillon
