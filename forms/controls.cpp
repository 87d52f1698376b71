#include "controls.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>

#include <array>
#include <limits>

namespace forms {
namespace {

// Built-in content is stored uncompressed, so this is a view of the resource, not a copy.
QByteArray builtIn(QStringView path)
{
    const QResource resource(path.toString());
    if (!resource.isValid())
        qFatal("built-in content %s is missing", qUtf8Printable(path.toString()));
    return resource.uncompressedData();
}

QRect designedRect(const ControlDesign &d)
{
    return {toPixels(d.left), toPixels(d.top), toPixels(d.width), toPixels(d.height)};
}

QWidget *buildOptionButton(const ControlDesign &d, QWidget *parent)
{
    // Option buttons that share a parent form one group with at most one choice.
    return new QRadioButton(d.caption.toString(), parent);
}

QWidget *buildCommandButton(const ControlDesign &d, QWidget *parent)
{
    auto *button = new QPushButton(d.caption.toString(), parent);
    button->setAutoDefault(false); // neither default nor cancel button: Enter and Esc leave it be
    return button;
}

QWidget *buildTextBox(const ControlDesign &d, QWidget *parent)
{
    const QString text = d.content.isEmpty() ? QString() : QString::fromLatin1(builtIn(d.content));
    if (!(d.options & MultiLine)) {
        auto *line = new QLineEdit(parent);
        line->setMaxLength(std::numeric_limits<int>::max()); // no length limit
        line->setText(text);
        line->setCursorPosition(0);
        return line;
    }
    auto *box = new QPlainTextEdit(parent);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy((d.options & VerticalScrollBar) ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    box->setPlainText(text);
    return box;
}

QWidget *buildPictureBox(const ControlDesign &d, QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setFocusPolicy(Qt::StrongFocus); // a picture box is a stop in the tab order
    if (d.content.isEmpty())
        return box;
    const QPixmap picture = QPixmap::fromImage(QImage::fromData(builtIn(d.content), "BMP"));
    box->setPixmap(picture);
    if (d.options & AutoSize) {
        const int border = box->frameWidth();
        box->setFixedSize(picture.size() + QSize(2 * border, 2 * border));
    }
    return box;
}

struct ControlClassInfo {
    QStringView interface;
    QWidget *(*build)(const ControlDesign &, QWidget *);
};

// Indexed by ControlClass.
constexpr std::array<ControlClassInfo, 4> controlClasses{{
    {u"OptionButton", buildOptionButton},
    {u"CommandButton", buildCommandButton},
    {u"TextBox", buildTextBox},
    {u"PictureBox", buildPictureBox},
}};

const ControlClassInfo &info(ControlClass kind)
{
    return controlClasses.at(static_cast<std::size_t>(kind));
}

} // namespace

QWidget *buildControl(const ControlDesign &design, QWidget *clientArea)
{
    QWidget *control = info(design.kind).build(design, clientArea);
    control->setObjectName(design.name.toString());
    // A picture box that sized itself to its picture keeps that size; only its corner is placed.
    control->setGeometry(designedRect(design));
    if (design.options & Hidden)
        control->hide();
    return control;
}

QStringView interfaceName(ControlClass kind)
{
    return info(kind).interface;
}

} // namespace forms
