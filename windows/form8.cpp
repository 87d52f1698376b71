#include "form8.h"

namespace viewer::form8 {
namespace {

using namespace forms;
using enum forms::ControlClass;

// clang-format off
constexpr ControlDesign controls[] = {
    // name       class          left  top  width height  tab  caption  options  content
    {u"Text1",    TextBox,       360, 120, 3975, 1935, 1, {}, MultiLine, u":/content/info/why.txt"},
    {u"Command1", CommandButton, 720, 2280, 3135, 735, 0, u"close"},
};
// clang-format on

} // namespace

const FormDesign design{u"Form8", u"Form8", 4680, 3195, controls};

} // namespace viewer::form8
