#include "version_info.h"

#include "resource_data.h"

#include <string>

namespace ResourceWriter {
namespace {

enum class NodeType : std::uint16_t { Binary = 0, Text = 1 };

struct VersionNode {
    std::u16string key;
    NodeType type = NodeType::Binary;
    Bytes value; // text values are stored as UTF-16LE with their NUL
    std::vector<VersionNode> children;
};

Bytes utf16Value(std::u16string_view text)
{
    ByteWriter out;
    out.utf16WithNul(text);
    return out.bytes();
}

// Every node starts on a 32-bit boundary and its length includes the padding after its value,
// so a parent's length is its own header plus the plain sum of its children.
void writeNode(ByteWriter &out, const VersionNode &node)
{
    const std::size_t start = out.size();
    out.u16(0); // total length, patched below
    out.u16(checkedField<std::uint16_t>(node.value.size()));
    out.u16(static_cast<std::uint16_t>(node.type));
    out.utf16WithNul(node.key);
    out.padTo(4);
    out.append(node.value);
    out.padTo(4);
    for (const VersionNode &child : node.children)
        writeNode(out, child);
    out.patchU16(start, checkedField<std::uint16_t>(out.size() - start));
}

std::uint32_t highWord(const ViewerResources::FourPartVersion &version)
{
    return std::uint32_t{version.major} << 16 | version.minor;
}

std::uint32_t lowWord(const ViewerResources::FourPartVersion &version)
{
    return std::uint32_t{version.build} << 16 | version.revision;
}

Bytes fixedFileInfoValue()
{
    const auto &info = ViewerResources::fixedFileInfo;
    ByteWriter out;
    out.u32(0xFEEF04BD); // signature
    out.u32(0x00010000); // structure version 1.0
    out.u32(highWord(info.fileVersion));
    out.u32(lowWord(info.fileVersion));
    out.u32(highWord(info.productVersion));
    out.u32(lowWord(info.productVersion));
    out.u32(info.fileFlagsMask);
    out.u32(info.fileFlags);
    out.u32(info.operatingSystem);
    out.u32(info.fileType);
    out.u32(info.fileSubtype);
    out.u32(static_cast<std::uint32_t>(info.fileDate >> 32));
    out.u32(static_cast<std::uint32_t>(info.fileDate & 0xFFFFFFFF));
    return out.bytes();
}

void appendHex(std::u16string &text, std::uint16_t value)
{
    constexpr std::u16string_view digits = u"0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        text.push_back(digits[(value >> shift) & 0xF]);
}

// The string table's key is the translation written as eight upper-case hex digits.
std::u16string stringTableKey()
{
    std::u16string key;
    appendHex(key, ViewerResources::versionInfoLanguage);
    appendHex(key, ViewerResources::stringCodePage);
    return key;
}

} // namespace

Bytes buildVersionInfo()
{
    ByteWriter translation;
    translation.u16(ViewerResources::versionInfoLanguage);
    translation.u16(ViewerResources::stringCodePage);

    VersionNode stringTable{stringTableKey(), NodeType::Text, {}, {}};
    for (const auto &[key, value] : ViewerResources::versionStrings)
        stringTable.children.push_back(
            {std::u16string(key), NodeType::Text, utf16Value(value), {}});

    const VersionNode root{
        u"VS_VERSION_INFO",
        NodeType::Binary,
        fixedFileInfoValue(),
        {
            {u"VarFileInfo",
             NodeType::Binary,
             {},
             {{u"Translation", NodeType::Binary, translation.bytes(), {}}}},
            {u"StringFileInfo", NodeType::Text, {}, {stringTable}},
        },
    };
    ByteWriter out;
    writeNode(out, root);
    return out.bytes();
}

} // namespace ResourceWriter
