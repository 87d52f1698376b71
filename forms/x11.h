#pragma once

class QWidget;

namespace forms {

// Asks the window manager to leave the window out of the taskbar and the pager. Qt has no window
// flag for it, so the state goes onto the native window before every mapping.
void keepOutOfTaskbar(QWidget &window);

// Whether a display can be opened for the platform Qt would choose here; false only when it
// would be the X server and none can be reached.
bool displayReachable();

} // namespace forms
