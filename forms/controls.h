#pragma once

#include "design.h"

class QWidget;
class QString;

namespace forms {

// Builds one control of its class from its design row, placed on the client area.
QWidget *buildControl(const ControlDesign &design, QWidget *clientArea);

// The interface name a failed put reports for a control of this class.
QStringView interfaceName(ControlClass kind);

} // namespace forms
