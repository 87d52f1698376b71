#include "form4.h"

namespace viewer::form4 {
namespace {

using namespace forms;
using enum forms::ControlClass;

// clang-format off
constexpr ControlDesign controls[] = {
    // name       class          left  top  width height  tab  caption  options  content
    {u"Text1",    TextBox,       720, 360, 3135, 1095, 1, {}, NoOptions, u":/content/info/about.txt"},
    {u"Command1", CommandButton, 720, 2160, 3135, 735, 0, u"close"},
};
// clang-format on

} // namespace

const FormDesign design{u"Form4", u"About", 4680, 3195, controls};

} // namespace viewer::form4
