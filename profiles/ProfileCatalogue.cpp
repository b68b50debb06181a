/*
 * Lists the installed profiles through a ColourServices object and turns each name into a
 * ProfileRecord holding the name and the class and colour space read from its header. Enumerate
 * works in two calls: with no records it only counts, and with records it sorts the names and
 * fills as many records as fit, skipping any profile whose header cannot be read. BuildList makes
 * both calls, keeps only device or only named-colour records, and sorts the survivors by bare file
 * name. CompareNames supplies the case-folded order used in both sorts.
 */
#include "profiles/ProfileCatalogue.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace quillon {
namespace {

// Only ASCII A-Z is folded; bytes above 0x7F and all other characters compare unchanged.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

// On any failure `record` is left untouched, so Enumerate can hand the same slot to the next name.
bool FillRecord(const ColourServices& services, const std::string& name, ProfileRecord& record)
{
    // The record is zeroed before the copy, so a name shorter than kNameSize keeps the zero byte
    // that terminates it.
    if (name.size() >= ProfileRecord::kNameSize)
        return false; // a cut name would not open this profile again
    // The header only: listing never reads or parses a whole profile.
    std::uint8_t header[ColourServices::kHeaderSize] = {};
    if (!services.ReadProfileHeader(name, header))
        return false;
    record = ProfileRecord{};
    std::memcpy(record.fileName, name.data(), name.size());
    const IccHeader fields = IccHeader::Parse(header, sizeof header);
    record.profileClass = fields.profileClass;
    record.colourSpace = fields.colourSpace;
    return true;
}

} // namespace

int CompareNames(const char* a, const char* b)
{
    // Bytes are compared as unsigned so that bytes above 0x7F sort after ASCII instead of below
    // it.
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const unsigned char cx = Fold(*x), cy = Fold(*y);
        if (cx != cy)
            return cx < cy ? -1 : 1;
        // Both names ended together. A name that is a prefix of the other differs at its
        // terminator and sorts first, because 0 is below every byte.
        if (!cx)
            return 0;
    }
}

int CompareByFileName(const ProfileRecord& a, const ProfileRecord& b)
{
    return CompareNames(BareFileName(a.fileName), BareFileName(b.fileName));
}

bool IsDeviceProfile(const ProfileRecord& record)
{
    const bool deviceClass = record.profileClass == sig::Display || record.profileClass == sig::Output ||
                             record.profileClass == sig::Input;
    const bool deviceSpace = record.colourSpace == sig::Rgb || record.colourSpace == sig::Cmyk ||
                             record.colourSpace == sig::SixColour;
    return deviceClass && deviceSpace;
}

bool IsNamedColourProfile(const ProfileRecord& record) { return record.profileClass == sig::NamedColourClass; }

ProfileCatalogue::ProfileCatalogue(ColourServices services) : m_services(std::move(services)) {}

EnumerationResult ProfileCatalogue::Enumerate(ProfileRecord* records, std::uint32_t& count) const
{
    // `count` is zeroed first, so a failed enumeration reports no records.
    const std::uint32_t capacity = count;
    count = 0;
    std::vector<std::string> names;
    if (!m_services.EnumerateProfiles(names))
        return EnumerationResult::Failed;
    const auto found = static_cast<std::uint32_t>(std::min<std::size_t>(names.size(), UINT32_MAX));
    if (!records) {
        count = found;
        return EnumerationResult::MoreThanRoom;
    }
    // stable_sort may allocate a buffer, so running out of memory here comes back as Failed.
    try {
        // Full-name order first so that equal bare names keep one order on every run.
        std::sort(names.begin(), names.end());
        std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return CompareNames(a.c_str(), b.c_str()) < 0;
        });
    } catch (const std::exception&) {
        return EnumerationResult::Failed;
    }
    std::uint32_t filled = 0;
    std::size_t next = 0;
    // `next` advances over every name tried, but `filled` advances only on success. For example,
    // with capacity 2 and names A (unreadable), B and C: B goes to slot 0, C to slot 1, next
    // reaches 3, and the result is Ok with count 2.
    for (; next < names.size() && filled < capacity; ++next)
        if (FillRecord(m_services, names[next], records[filled]))
            ++filled;
    // Names are left unvisited, so every slot is filled and the caller gets the full count back.
    if (next < names.size()) {
        count = found;
        return EnumerationResult::MoreThanRoom;
    }
    count = filled;
    return EnumerationResult::Ok;
}

std::vector<ProfileRecord> ProfileCatalogue::BuildList(ProfileListKind kind) const
{
    try {
        std::uint32_t count = 0;
        // The count call's result is ignored. A failure leaves count at 0, which returns the empty
        // list.
        Enumerate(nullptr, count);
        if (count == 0)
            return {};
        std::vector<ProfileRecord> all(count);
        const EnumerationResult result = Enumerate(all.data(), count);
        if (result == EnumerationResult::Failed)
            return {};
        // On -4 (profiles installed since the count) only the room given is filled.
        all.resize(std::min<std::size_t>(count, all.size()));
        const auto keep = kind == ProfileListKind::Device ? IsDeviceProfile : IsNamedColourProfile;
        std::vector<ProfileRecord> list;
        list.reserve(static_cast<std::size_t>(std::count_if(all.begin(), all.end(), keep)));
        std::copy_if(all.begin(), all.end(), std::back_inserter(list), keep);
        // A stable sort keeps the full-name order from Enumerate among records whose bare names
        // compare equal.
        std::stable_sort(list.begin(), list.end(), [](const ProfileRecord& a, const ProfileRecord& b) {
            return CompareByFileName(a, b) < 0;
        });
        return list;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace quillon
