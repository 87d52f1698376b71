#pragma once

#include "informationwindow.h"

namespace viewer::form6 {
extern const forms::FormDesign design; // second credits: who pointed out the lighting
} // namespace viewer::form6
