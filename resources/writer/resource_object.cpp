/*
 * Serialises a list of resources into a COFF object file in memory. The list is sorted and checked
 * for duplicates first, because the section builder groups neighbours with equal keys into
 * directories and uses a resource's sorted position to find its data entry. That builder computes
 * the directory offsets before it writes a byte, then emits directories, data entries and data in
 * the order those offsets assume. The outer function wraps the section in headers, relocations,
 * one symbol and a string table, whose offsets follow from the sizes before them.
 */
#include "resource_object.h"

#include <algorithm>
#include <tuple>

namespace ResourceWriter {
namespace {

constexpr std::size_t directoryHeaderSize = 16;
constexpr std::size_t directoryEntrySize = 8;
constexpr std::size_t dataEntrySize = 16;
// Set in an entry's offset, this top bit says that the offset leads to another directory; without
// it the offset leads to a data entry.
constexpr std::uint32_t subdirectoryFlag = 0x80000000;

constexpr std::uint16_t machineI386 = 0x014C;
constexpr std::uint16_t lineNumbersStripped = 0x0004;
constexpr std::uint16_t machine32Bit = 0x0100;
constexpr std::size_t fileHeaderSize = 20;
constexpr std::size_t sectionHeaderSize = 40;
// Initialized data, 4-byte alignment, readable.
constexpr std::uint32_t rsrcSectionFlags = 0x00000040 | 0x00300000 | 0x40000000;
constexpr std::uint16_t relocationImageRelative32 = 0x0007; // IMAGE_REL_I386_DIR32NB
constexpr std::uint8_t storageClassStatic = 3;

auto sortKey(const Resource &resource)
{
    // Compares type first, then id, then language, the same nesting as the three directory levels.
    return std::tuple(resource.type, resource.id, resource.language);
}

std::size_t directorySize(std::size_t entryCount)
{
    return directoryHeaderSize + directoryEntrySize * entryCount;
}

void writeDirectoryHeader(ByteWriter &out, std::size_t idEntryCount)
{
    out.zeros(12); // characteristics, time stamp, version
    out.u16(0);    // named entries
    out.u16(checkedField<std::uint16_t>(idEntryCount));
}

// Ranges of consecutive resources sharing a key, as [begin, end) index pairs.
template <typename Key>
std::vector<std::pair<std::size_t, std::size_t>> runs(const std::vector<Resource> &resources,
                                                      std::size_t begin, std::size_t end, Key key)
{
    std::vector<std::pair<std::size_t, std::size_t>> result;
    // Groups neighbours only, so the input must be sorted by the key. Ids 1, 1, 2 give [0, 2) and
    // [2, 3); an empty range gives no runs.
    for (std::size_t i = begin; i < end;) {
        std::size_t j = i + 1;
        while (j < end && key(resources[j]) == key(resources[i]))
            ++j;
        result.emplace_back(i, j);
        i = j;
    }
    return result;
}

// relocatedOffsets holds the section offset of each data entry's address field, which the linker
// has to adjust.
struct SectionImage {
    Bytes bytes;
    std::vector<std::uint32_t> relocatedOffsets;
};

// The directory levels are laid out breadth-first, then the data entries, then the data.
SectionImage buildSection(const std::vector<Resource> &resources)
{
    const auto byType =
        runs(resources, 0, resources.size(), [](const Resource &r) { return r.type; });
    // Grouped inside one type at a time, so an icon and a version resource with the same id stay
    // in separate directories.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> idsPerType;
    std::size_t idDirectoryCount = 0;
    for (const auto &[begin, end] : byType) {
        idsPerType.push_back(runs(resources, begin, end, [](const Resource &r) { return r.id; }));
        idDirectoryCount += idsPerType.back().size();
    }

    // Offsets count from the start of the section. With three types of one resource each, the root
    // takes 16 + 3 * 8 = 40 bytes, the type directories start at 40, 64 and 88, the id directories
    // at 112, 136 and 160, and the data entries at 184.
    std::size_t cursor = directorySize(byType.size());
    std::vector<std::size_t> typeDirectoryOffsets;
    for (const auto &ids : idsPerType) {
        typeDirectoryOffsets.push_back(cursor);
        cursor += directorySize(ids.size());
    }
    std::vector<std::size_t> idDirectoryOffsets;
    for (const auto &ids : idsPerType)
        for (const auto &[begin, end] : ids) {
            idDirectoryOffsets.push_back(cursor);
            cursor += directorySize(end - begin);
        }
    const std::size_t dataEntriesOffset = cursor;

    ByteWriter out;
    writeDirectoryHeader(out, byType.size());
    for (std::size_t t = 0; t < byType.size(); ++t) {
        out.u32(static_cast<std::uint16_t>(resources[byType[t].first].type));
        out.u32(checkedField<std::uint32_t>(typeDirectoryOffsets[t]) | subdirectoryFlag);
    }
    // Runs on across the types, because idDirectoryOffsets is one flat list filled by the same
    // nested loops.
    std::size_t idDirectory = 0;
    for (const auto &ids : idsPerType) {
        writeDirectoryHeader(out, ids.size());
        for (const auto &[begin, end] : ids) {
            out.u32(resources[begin].id);
            out.u32(checkedField<std::uint32_t>(idDirectoryOffsets[idDirectory++]) |
                    subdirectoryFlag);
        }
    }
    for (const auto &ids : idsPerType)
        for (const auto &[begin, end] : ids) {
            writeDirectoryHeader(out, end - begin);
            for (std::size_t leaf = begin; leaf < end; ++leaf) {
                out.u32(resources[leaf].language);
                // No subdirectory flag here, as this is the last level. The leaf is the index in
                // the sorted list, so the data entries must be written in that order.
                out.u32(checkedField<std::uint32_t>(dataEntriesOffset + dataEntrySize * leaf));
            }
        }

    SectionImage section;
    std::size_t dataOffset = dataEntriesOffset + dataEntrySize * resources.size();
    for (const Resource &resource : resources) {
        // Rounds up to a multiple of 8, as the padding before each resource's data does below. The
        // two must agree, or the entries would point beside their data.
        dataOffset = (dataOffset + 7) / 8 * 8;
        // Taken before the address field is written, so it names exactly the four bytes to
        // relocate.
        section.relocatedOffsets.push_back(checkedField<std::uint32_t>(out.size()));
        out.u32(checkedField<std::uint32_t>(dataOffset)); // becomes an RVA once linked
        out.u32(checkedField<std::uint32_t>(resource.data.size()));
        out.u32(resource.codePage);
        out.u32(0); // reserved
        dataOffset += resource.data.size();
    }
    for (const Resource &resource : resources) {
        out.padTo(8);
        out.append(resource.data);
    }
    out.padTo(4);
    section.bytes = out.bytes();
    return section;
}

void writeSectionName(ByteWriter &out)
{
    constexpr std::string_view name = ".rsrc";
    for (char c : name)
        out.u8(static_cast<std::uint8_t>(c));
    // The name field is 8 bytes wide: 5 characters here and 3 zeros.
    out.zeros(8 - name.size());
}

} // namespace

Bytes buildResourceObject(std::vector<Resource> resources)
{
    // Resource directories are searched by ascending id, and the grouping relies on equal keys
    // being neighbours.
    std::sort(resources.begin(), resources.end(),
              [](const Resource &a, const Resource &b) { return sortKey(a) < sortKey(b); });
    // After sorting, duplicates are adjacent, so comparing neighbours finds them. Starting at 1
    // keeps an empty list from being indexed.
    for (std::size_t i = 1; i < resources.size(); ++i)
        if (sortKey(resources[i - 1]) == sortKey(resources[i]))
            throw std::invalid_argument("two resources share type, id and language");

    const SectionImage section = buildSection(resources);
    const std::size_t rawDataOffset = fileHeaderSize + sectionHeaderSize;
    const std::size_t relocationsOffset = rawDataOffset + section.bytes.size();
    // Each relocation is two 4-byte fields and a 2-byte type, as written in the loop below.
    const std::size_t relocationSize = 10;
    const std::size_t symbolTableOffset =
        relocationsOffset + relocationSize * section.relocatedOffsets.size();

    ByteWriter out;
    out.u16(machineI386);
    out.u16(1); // sections
    out.u32(0); // time stamp, left 0 so builds are reproducible
    out.u32(checkedField<std::uint32_t>(symbolTableOffset));
    out.u32(1); // symbols
    out.u16(0); // optional header size
    out.u16(lineNumbersStripped | machine32Bit);

    writeSectionName(out);
    out.u32(0); // virtual size
    out.u32(0); // virtual address
    out.u32(checkedField<std::uint32_t>(section.bytes.size()));
    out.u32(checkedField<std::uint32_t>(rawDataOffset));
    out.u32(checkedField<std::uint32_t>(relocationsOffset));
    out.u32(0); // line numbers
    out.u16(checkedField<std::uint16_t>(section.relocatedOffsets.size()));
    out.u16(0); // line numbers
    out.u32(rsrcSectionFlags);

    out.append(section.bytes);
    for (std::uint32_t offset : section.relocatedOffsets) {
        // The address field already holds the data's offset in the section; the linker adds the
        // section's own image-relative address to it.
        out.u32(offset);
        out.u32(0); // the section symbol below
        out.u16(relocationImageRelative32);
    }

    writeSectionName(out); // section symbol: value 0, section 1
    out.u32(0);
    out.u16(1);
    out.u16(0); // type
    out.u8(storageClassStatic);
    out.u8(0);  // auxiliary records
    // The size counts its own four bytes, so 4 stands for a table without strings.
    out.u32(4); // string table: its size field only
    return out.bytes();
}

} // namespace ResourceWriter
