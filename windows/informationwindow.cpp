/*
 * Shows and hides information windows through one runtime slot per window class; closing only
 * hides, so reopening reuses the same instance.
 */
#include "informationwindow.h"

namespace viewer {

using namespace forms;

namespace {

Form &instance(Runtime &runtime, const FormDesign &windowClass)
{
    // Held by reference so that createInstance can fill the slot itself.
    Form *&slot = runtime.slot(windowClass);
    if (!slot)
        runtime.createInstance(windowClass, slot);
    return *slot;
}

} // namespace

void showInformationWindow(Form &mainWindow, const FormDesign &windowClass)
{
    setVisible(instance(mainWindow.runtime(), windowClass), true);
}

void closeInformationWindow(Form &window)
{
    setVisible(instance(window.runtime(), window.design()), false);
}

} // namespace viewer
