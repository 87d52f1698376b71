#pragma once

#include "byte_writer.h"

#include "resource_data.h"

namespace ResourceWriter {

// One icon image: bitmap information header (height doubled), colour table, XOR bitmap and
// AND mask, both bottom-up with rows padded to 32 bits.
Bytes buildIconImage(const ViewerResources::IconPicture &picture);

// The icon-group resource, naming each image by its resource id.
Bytes buildIconGroup(std::span<const ViewerResources::IconPicture> pictures,
                     std::span<const Bytes> images);

// An .ico file holding the same images, for toolkits that take an icon file.
Bytes buildIcoFile(std::span<const ViewerResources::IconPicture> pictures,
                   std::span<const Bytes> images);

} // namespace ResourceWriter
