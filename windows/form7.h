#pragma once

#include "informationwindow.h"

namespace viewer::form7 {
extern const forms::FormDesign design; // first credits: an apology for poorly lit maps
} // namespace viewer::form7
