#include "form6.h"

namespace viewer::form6 {
namespace {

using namespace forms;
using enum forms::ControlClass;

// clang-format off
constexpr ControlDesign controls[] = {
    // name       class          left  top  width height  tab  caption  options  content
    {u"Text1",    TextBox,       480, 360, 3975, 1455, 1, {}, MultiLine, u":/content/info/brannoc.txt"},
    {u"Command1", CommandButton, 600, 2280, 3135, 735, 0, u"close"},
};
// clang-format on

} // namespace

const FormDesign design{u"Form6", u"Form6", 4680, 3195, controls};

} // namespace viewer::form6
