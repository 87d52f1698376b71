#pragma once

#include "informationwindow.h"

namespace viewer::form4 {
extern const forms::FormDesign design; // how this read-me was made
} // namespace viewer::form4
