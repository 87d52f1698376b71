#include "form2.h"

namespace viewer::form2 {
namespace {

using namespace forms;
using enum forms::ControlClass;

// clang-format off
constexpr ControlDesign controls[] = {
    // name       class          left  top  width height  tab  caption  options  content
    {u"Text1",    TextBox,       360, 120, 3975, 2055, 0, {}, MultiLine, u":/content/info/author.txt"},
    {u"Command1", CommandButton, 720, 2280, 3135, 735, 1, u"close author info"},
};
// clang-format on

} // namespace

const FormDesign design{
    .className = u"Form2",
    .caption = u"Author info",
    .clientWidth = 4680,
    .clientHeight = 3195,
    .controls = controls,
    .foregroundSystemColour = 1, // the desktop colour
    .maxButton = false,
    .minButton = false,
};

} // namespace viewer::form2
