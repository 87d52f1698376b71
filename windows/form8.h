#pragma once

#include "informationwindow.h"

namespace viewer::form8 {
extern const forms::FormDesign design; // why one-on-one maps are worth making
} // namespace viewer::form8
