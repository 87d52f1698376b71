// Where the viewer_resources library puts the program's resources in Qt's resource system.
#pragma once

#include <QStringView>

namespace ViewerResources {

inline constexpr QStringView versionInfoPath = u":/resources/version-info.bin";
inline constexpr QStringView iconGroupPath = u":/resources/icon-group.bin";
// The three icon images are at ":/resources/icon-<id>.bin", <id> as in the icon group.
inline constexpr QStringView iconImagePathPattern = u":/resources/icon-%1.bin";
// The same three images as one icon file, for the windows' icon.
inline constexpr QStringView windowIconPath = u":/resources/viewer.ico";

} // namespace ViewerResources
