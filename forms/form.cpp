#include "form.h"

#include "controls.h"
#include "runtime.h"
#include "x11.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace forms {

Form::Form(Runtime &runtime, const FormDesign &design, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
    , m_runtime(runtime)
    , m_design(design)
{
    setObjectName(design.className.toString());
    setWindowTitle(design.caption.toString());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize); // the user cannot resize the window
    m_client = new QWidget(this);
    m_client->setFixedSize(toPixels(design.clientWidth), toPixels(design.clientHeight));
    layout->addWidget(m_client);

    buildMenus();
    buildControls();
    setTabOrder();
    bindEvents();
}

const ControlDesign *Form::controlDesign(QStringView name) const
{
    const auto found = std::ranges::find(m_design.controls, name, &ControlDesign::name);
    return found == m_design.controls.end() ? nullptr : &*found;
}

void Form::buildControls()
{
    for (const ControlDesign &row : m_design.controls)
        m_objects.insert(row.name.toString(), buildControl(row, m_client));
}

void Form::buildMenus()
{
    if (m_design.menus.empty())
        return;
    m_menuBar = new QMenuBar(this);
    layout()->setMenuBar(m_menuBar);
    for (const MenuDesign &row : m_design.menus) {
        QObject *built = nullptr;
        if (row.parent.isEmpty()) {
            built = m_menuBar->addMenu(row.caption.toString());
        } else {
            auto *menu = qobject_cast<QMenu *>(object(row.parent));
            if (!menu)
                qFatal("menu item %s has no menu", qUtf8Printable(row.name.toString()));
            built = menu->addAction(row.caption.toString());
        }
        built->setObjectName(row.name.toString());
        m_objects.insert(row.name.toString(), built);
    }
}

void Form::setTabOrder()
{
    std::vector<const ControlDesign *> order;
    for (const ControlDesign &row : m_design.controls)
        order.push_back(&row);
    std::ranges::sort(order, {}, &ControlDesign::tabIndex);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(control(order[i - 1]->name), control(order[i]->name));
    // The first control in tab order that can take the focus has it when the window is shown.
    for (const ControlDesign *row : order) {
        QWidget *first = control(row->name);
        if (!first->isHidden() && (first->focusPolicy() & Qt::TabFocus)) {
            first->setFocus();
            break;
        }
    }
}

void Form::bindEvents()
{
    for (const Binding &binding : m_runtime.bindings(m_design)) {
        if (binding.event != Event::Click)
            continue; // Load is raised by the runtime itself
        const Handler handler = binding.handler;
        auto deliver = [this, handler] { m_runtime.deliver(*this, handler); };
        QObject *source = object(binding.control);
        if (auto *button = qobject_cast<QAbstractButton *>(source))
            connect(button, &QAbstractButton::clicked, this, deliver);
        else if (auto *item = qobject_cast<QAction *>(source))
            connect(item, &QAction::triggered, this, deliver);
        else
            qFatal("%s has no control %s to bind", qUtf8Printable(objectName()),
                   qUtf8Printable(binding.control.toString()));
    }
}

Status Form::putVisible(bool visible)
{
    if (!m_runtime.admitsPut(*this, {}, visible))
        return putFailed;
    setVisible(visible);
    // Shown again while shown, it comes to the front instead of staying behind other windows.
    if (visible) {
        raise();
        activateWindow();
    }
    return isVisible() == visible ? succeeded : putFailed;
}

Status Form::putVisible(QStringView controlName, bool visible)
{
    QWidget *target = control(controlName);
    if (!target || !m_runtime.admitsPut(*this, controlName, visible))
        return putFailed;
    target->setVisible(visible);
    return target->isHidden() != visible ? succeeded : putFailed;
}

void Form::showEvent(QShowEvent *event)
{
    // Runs before the window is mapped, which is when the window manager reads the hint.
    keepOutOfTaskbar(*this);
    QWidget::showEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: the start-up window takes the program with it, as "exit"
    // does; any other window is only hidden and keeps its state.
    if (this == m_runtime.startupForm())
        m_runtime.end();
    QWidget::closeEvent(event);
}

} // namespace forms
