#include "form3.h"

namespace viewer::form3 {
namespace {

using namespace forms;
using enum forms::ControlClass;

// clang-format off
constexpr ControlDesign controls[] = {
    // name       class          left  top  width height  tab  caption  options  content
    {u"Text1",    TextBox,       240, 240, 4095, 3375, 0, {}, MultiLine, u":/content/info/copyright.txt"},
    {u"Command1", CommandButton, 600, 3960, 3135, 735, 1, u"close copyright info"},
};
// clang-format on

} // namespace

const FormDesign design{u"Form3", u"Form3", 4680, 5235, controls};

} // namespace viewer::form3
