#pragma once

#include "informationwindow.h"

namespace viewer::form2 {
extern const forms::FormDesign design; // the author's name and address
} // namespace viewer::form2
