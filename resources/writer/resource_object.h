#pragma once

#include "byte_writer.h"

namespace ResourceWriter {

// Resource type numbers of the platform's resource directory.
enum class ResourceType : std::uint16_t { Icon = 3, IconGroup = 14, Version = 16 };

struct Resource {
    ResourceType type;
    std::uint16_t id;
    std::uint16_t language;
    std::uint32_t codePage;
    Bytes data;
};

// A COFF object for 32-bit x86 holding one .rsrc section: the resource directory (type, id,
// language), one data entry per resource and the resource data. The data entries point into
// the section through image-relative relocations, so any PE linker places them.
Bytes buildResourceObject(std::vector<Resource> resources);

} // namespace ResourceWriter
