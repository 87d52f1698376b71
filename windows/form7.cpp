#include "form7.h"

namespace viewer::form7 {
namespace {

using namespace forms;
using enum forms::ControlClass;

// clang-format off
constexpr ControlDesign controls[] = {
    // name       class          left  top  width height  tab  caption  options  content
    {u"Text1",    TextBox,       360, 360, 3975, 1455, 1, {}, MultiLine, u":/content/info/sorry.txt"},
    {u"Command1", CommandButton, 720, 2160, 3135, 735, 0, u"close"},
};
// clang-format on

} // namespace

const FormDesign design{u"Form7", u"Form7", 4680, 3195, controls};

} // namespace viewer::form7
