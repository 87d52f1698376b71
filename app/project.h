#pragma once

#include <runtime.h>

namespace viewer {

// The program as the runtime runs it: its eight window classes with their event bindings and
// Form1 as the start-up window.
const forms::Project &project();

} // namespace viewer
