#include "form5.h"

namespace viewer::form5 {
namespace {

using namespace forms;
using enum forms::ControlClass;

// clang-format off
constexpr ControlDesign controls[] = {
    // name       class          left  top  width height  tab  caption  options  content
    {u"Text1",    TextBox,       360, 240, 3975, 1455, 0, {}, MultiLine, u":/content/info/installation.txt"},
    {u"Command1", CommandButton, 720, 2040, 3135, 735, 1, u"close"},
};
// clang-format on

} // namespace

const FormDesign design{u"Form5", u"Form5", 4680, 3195, controls};

} // namespace viewer::form5
