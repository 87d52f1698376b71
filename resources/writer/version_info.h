#pragma once

#include "byte_writer.h"

namespace ResourceWriter {

// The version-information resource: VS_VERSION_INFO with VarFileInfo before StringFileInfo.
Bytes buildVersionInfo();

} // namespace ResourceWriter
