#pragma once

#include "informationwindow.h"

namespace viewer::form3 {
extern const forms::FormDesign design; // the terms of use
} // namespace viewer::form3
