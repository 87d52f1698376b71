#pragma once

#include "informationwindow.h"

namespace viewer::form5 {
extern const forms::FormDesign design; // installation
} // namespace viewer::form5
