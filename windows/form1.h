#pragma once

// The main window: the map list, each map's screenshot and notes panels, "exit" and the menu bar.

#include <runtime.h>

namespace viewer::form1 {

extern const forms::FormDesign design;

inline constexpr int mapEntries = 9;

// Load: no map entry is shown until one is chosen.
void load(forms::Form &form);

// Shows map entry 1 … 9 and hides the other eight; the option buttons' Click handlers.
void showMapEntry(forms::Form &form, int entry);
template <int entry> void showMapEntry(forms::Form &form)
{
    showMapEntry(form, entry);
}

// "exit"
void exitClick(forms::Form &form);

} // namespace viewer::form1
