#pragma once

// What the seven information windows share: each holds one text box and one button that closes
// it, and lives as the single instance of its class from its first showing to the end.

#include <runtime.h>

namespace viewer {

// A menu item's Click: shows the single instance of the window class, creating it first if need be.
void showInformationWindow(forms::Form &mainWindow, const forms::FormDesign &windowClass);
template <const forms::FormDesign &windowClass> void showInformationWindow(forms::Form &mainWindow)
{
    showInformationWindow(mainWindow, windowClass);
}

// Command1's Click: hides the single instance of the window's own class.
void closeInformationWindow(forms::Form &window);

} // namespace viewer
