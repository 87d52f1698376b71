/*
 * Lays out the main window as constant tables of controls and menus and switches its nine pairs of
 * stacked panels. Each map entry has a screenshot panel and a notes panel, and all panels of a
 * kind share one position, so visibility alone decides which can be seen. load clears the
 * screenshots at the start, and showMapEntry then swaps both panels to the chosen entry. Panels
 * are addressed by name, through two arrays that share one index, so those names must match the
 * ones in the control table.
 */
#include "form1.h"

#include <array>

namespace viewer::form1 {
namespace {

using namespace forms;
using enum forms::ControlClass;

// clang-format off
constexpr ControlDesign controls[] = {
    // The map list, top to bottom; entry 6 has Option7 and entry 7 has Option6.
    // name       class          left   top  width height  tab  caption / options, content
    {u"Option1",  OptionButton,     240,   240,  2000,   200,   9, u"DM-Korvath"},
    {u"Option2",  OptionButton,     240,   720,  2000,   200,   0, u"DM-Brimwold"},
    {u"Option3",  OptionButton,     240,  1200,  2000,   200,   1, u"DM-Tessary"},
    {u"Option4",  OptionButton,     240,  1680,  2000,   200,   2, u"DM-Vorlund"},
    {u"Option5",  OptionButton,     240,  2160,  2000,   200,   3, u"DM-Mirrowen"},
    {u"Option7",  OptionButton,     240,  2640,  2200,   200,   5, u"DM-Ulmarine"},
    {u"Option6",  OptionButton,     240,  3120,  2000,   200,   4, u"DM-Fenwyrd"},
    {u"Option8",  OptionButton,     240,  3600,  2400,   200,   7, u"DM-Glemmet of my 1st map"},
    {u"Option9",  OptionButton,     240,  4080,  2000,   200,   6, u"DM-Halvessa"},
    {u"Command1", CommandButton,    360,  5160,  2055,   615,   8, u"exit"},
    // Notes panels, all in one place.
    {u"Text1",    TextBox,         5400,   240,  3900,  2940,  19, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map1.txt"},
    {u"Text2",    TextBox,         5400,   240,  3900,  2940,  20, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map2.txt"},
    {u"Text3",    TextBox,         5400,   240,  3900,  2940,  21, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map3.txt"},
    {u"Text4",    TextBox,         5400,   240,  3900,  2940,  22, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map4.txt"},
    {u"Text5",    TextBox,         5400,   240,  3900,  2940,  23, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map5.txt"},
    {u"Text6",    TextBox,         5400,   240,  3900,  2940,  24, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map6.txt"},
    {u"Text7",    TextBox,         5400,   240,  3900,  2940,  25, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map7.txt"},
    {u"Text8",    TextBox,         5400,   240,  3900,  2940,  26, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map8.txt"},
    {u"Text9",    TextBox,         5400,   240,  3900,  2940,  27, {}, Hidden | MultiLine | VerticalScrollBar, u":/content/notes/map9.txt"},
    // Screenshot panels, all in one place below the notes.
    {u"Picture1", PictureBox,      5400,  3360,  3900,  2940,  10, {}, AutoSize, u":/content/screenshots/map1.bmp"},
    {u"Picture2", PictureBox,      5400,  3360,  3900,  2940,  11, {}, AutoSize, u":/content/screenshots/map2.bmp"},
    {u"Picture3", PictureBox,      5400,  3360,  3900,  2940,  12, {}, AutoSize, u":/content/screenshots/map3.bmp"},
    {u"Picture4", PictureBox,      5400,  3360,  3900,  2940,  13, {}, AutoSize, u":/content/screenshots/map4.bmp"},
    {u"Picture5", PictureBox,      5400,  3360,  3900,  2940,  14, {}, AutoSize, u":/content/screenshots/map5.bmp"},
    {u"Picture6", PictureBox,      5400,  3360,  3900,  2940,  15, {}, AutoSize, u":/content/screenshots/map6.bmp"},
    {u"Picture7", PictureBox,      5400,  3360,  3900,  2940,  16, {}, AutoSize, u":/content/screenshots/map7.bmp"},
    {u"Picture8", PictureBox,      5400,  3360,  3900,  2940,  17, {}, AutoSize, u":/content/screenshots/map8.bmp"},
    {u"Picture9", PictureBox,      5400,  3360,  3900,  2940,  18, {}, AutoSize, u":/content/screenshots/map9.bmp"},
};

// The third value names the parent item, which stands earlier in the table: Author hangs under
// Info, while Info, CREDITS and Help have no parent and form the bar. The ampersand marks the
// access key, so "I&nstallation" answers to N, and the keys differ within each menu.
constexpr MenuDesign menus[] = {
    {u"Info", u"&Info"},
    {u"Author", u"&Author", u"Info"},
    {u"Copyright", u"&Copyright", u"Info"},
    {u"I", u"I&nstallation", u"Info"},
    {u"www", u"Wh&y ", u"Info"},
    {u"CREDITS", u"&Credits"},
    {u"sorrow", u"&Sorry", u"CREDITS"},
    {u"branny", u"&Brannoc", u"CREDITS"},
    {u"Help", u"&Help"},
    {u"AboutThisReadMe", u"AboutThis&ReadMe", u"Help"},
};
// clang-format on

// Entry k owns Picture k and Text k.
constexpr std::array<QStringView, mapEntries> screenshotPanels{
    u"Picture1", u"Picture2", u"Picture3", u"Picture4", u"Picture5",
    u"Picture6", u"Picture7", u"Picture8", u"Picture9"};
// Must keep the same order as screenshotPanels, because showMapEntry uses one index for both
// arrays.
constexpr std::array<QStringView, mapEntries> notesPanels{
    u"Text1", u"Text2", u"Text3", u"Text4", u"Text5", u"Text6", u"Text7", u"Text8", u"Text9"};

} // namespace

// The client area of 9405 by 6585 holds the panels: their right edge is 5400 + 3900 = 9300, and
// the screenshots end at 3360 + 2940 = 6300.
const FormDesign design{u"Form1", u"Brek_VELTRAN_ReadMeFile", 9405, 6585, controls, menus};

void load(Form &form)
{
    // Only the screenshots need hiding here, since the notes panels already carry Hidden in the
    // control table.
    for (QStringView panel : screenshotPanels)
        setVisible(form, panel, false);
}

void showMapEntry(Form &form, int entry)
{
    // Entries count from 1 and the arrays from 0: entry 6 gives index 5, hence Picture6 and Text6.
    // The entry must lie in 1 to 9, as the index is used below without a check.
    const auto shown = static_cast<std::size_t>(entry - 1);
    for (std::size_t k = 0; k < mapEntries; ++k)
        setVisible(form, screenshotPanels[k], k == shown);
    // The chosen notes panel is shown before the others are hidden, so at least one stays visible
    // during the switch.
    setVisible(form, notesPanels[shown], true);
    for (std::size_t k = 0; k < mapEntries; ++k) {
        // Skipping the chosen index keeps this pass from undoing the call above.
        if (k != shown)
            setVisible(form, notesPanels[k], false);
    }
}

void exitClick(Form &form)
{
    // Ends through the runtime instead of hiding the form, which is how the information windows
    // close.
    form.runtime().end();
}

} // namespace viewer::form1
