#pragma once

// A window's design as data: the runtime builds every window from one of these tables.

#include <QStringView>

#include <span>

namespace forms {

class Form;

// Places and sizes in designs are in twips; the screen has 15 of them to a logical pixel.
inline constexpr int twipsPerPixel = 15;
constexpr int toPixels(int twips)
{
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

enum class ControlClass { OptionButton, CommandButton, TextBox, PictureBox };

enum ControlOption : unsigned {
    NoOptions = 0,
    // Built hidden.
    Hidden = 1u << 0,
    // Text box: several lines, long lines wrap.
    MultiLine = 1u << 1,
    // Multi-line text box: a vertical scroll bar, never a horizontal one.
    VerticalScrollBar = 1u << 2,
    // Picture box: sizes itself to its picture, keeping its top-left corner.
    AutoSize = 1u << 3,
};

struct ControlDesign {
    QStringView name;
    ControlClass kind;
    int left, top, width, height; // twips, from the top-left corner of the client area
    int tabIndex;
    QStringView caption = {};
    unsigned options = NoOptions;
    // Built-in resource: the text of a text box, the picture of a picture box.
    QStringView content = {};
};

// A menu on the menu bar (no parent) or an item of the menu named as its parent.
struct MenuDesign {
    QStringView name;
    QStringView caption;
    QStringView parent = {};
};

enum class Event { Load, Click };

using Handler = void (*)(Form &);

// Binds one event of one control (or of the window itself, with no control name) to its handler.
struct Binding {
    QStringView control;
    Event event;
    Handler handler;
};

inline constexpr int defaultColour = -1;

struct FormDesign {
    QStringView className;
    QStringView caption;
    int clientWidth, clientHeight; // twips
    std::span<const ControlDesign> controls;
    std::span<const MenuDesign> menus = {};
    // Kept as designed. Neither shows: the windows have no title bar, and nothing is drawn on a
    // window's own surface, so the runtime has no use for them.
    int foregroundSystemColour = defaultColour;
    bool maxButton = true;
    bool minButton = true;
};

// A window class as the program hands it to the runtime: its design and its event bindings.
struct WindowClass {
    const FormDesign &design;
    std::span<const Binding> bindings;
};

} // namespace forms
