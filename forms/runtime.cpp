#include "runtime.h"

#include "controls.h"
#include "x11.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <exception>

namespace forms {
namespace {

// Carries a raised run-time error out of the handler to the runtime's delivery, which never lets
// it reach Qt's event loop.
struct RaisedError : std::exception {
    explicit RaisedError(RuntimeError e)
        : error(std::move(e))
    {
    }
    const char *what() const noexcept override { return "run-time error"; }
    RuntimeError error;
};

} // namespace

QString RuntimeError::message() const
{
    return QStringLiteral("Run-time error: could not set %1 of %2 (%3).")
        .arg(operation, object, interface);
}

Runtime::Runtime(const Project &project)
    : m_project(project)
{
    QApplication::setQuitOnLastWindowClosed(false); // only "exit" or closing Form1 ends it
    if (!project.icon.isEmpty())
        QApplication::setWindowIcon(QIcon(project.icon.toString()));
}

Runtime::~Runtime() = default;

Form &Runtime::load()
{
    m_startup = std::make_unique<Form>(*this, m_project.startup);
    for (const Binding &binding : bindings(m_project.startup)) {
        if (binding.event == Event::Load)
            deliver(*m_startup, binding.handler);
    }
    if (!m_ending)
        m_startup->show();
    return *m_startup;
}

void Runtime::createInstance(const FormDesign &windowClass, Form *&slot)
{
    // Information windows belong to the start-up window: they stay above it and go with it.
    slot = new Form(*this, windowClass, m_startup.get());
}

std::span<const Binding> Runtime::bindings(const FormDesign &windowClass) const
{
    for (const WindowClass &known : m_project.classes) {
        if (&known.design == &windowClass)
            return known.bindings;
    }
    return {};
}

void Runtime::deliver(Form &form, Handler handler)
{
    if (m_ending)
        return; // nothing more runs once the program is ending
    try {
        handler(form);
    } catch (const RaisedError &raised) {
        report(raised.error);
    }
}

void Runtime::raise(RuntimeError error)
{
    throw RaisedError(std::move(error));
}

void Runtime::report(const RuntimeError &error)
{
    if (m_reportError) {
        m_reportError(error);
        return;
    }
    m_ending = true; // the message box's own event loop delivers nothing to handlers
    QMessageBox::critical(m_startup.get(), m_project.title.toString(), error.message());
    end(1);
}

void Runtime::end(int exitCode)
{
    m_ending = true;
    m_exitCode = exitCode;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    QCoreApplication::exit(exitCode);
}

bool Runtime::admitsPut(const Form &form, QStringView object, bool visible) const
{
    return !m_putHook || m_putHook(form, object, visible);
}

void applyLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

int start(const Project &project, const char *programName)
{
    if (!displayReachable()) {
        std::fprintf(stderr, "%s: no display to show the window on (is DISPLAY set?)\n",
                     qUtf8Printable(project.title.toString()));
        return 1;
    }
    // The toolkit gets the program's name alone, so no argument can change what it does.
    static int argumentCount = 1;
    static char name[256];
    std::snprintf(name, sizeof name, "%s", programName);
    static char *arguments[] = {name, nullptr};
    QApplication application(argumentCount, arguments);
    applyLook();
    Runtime runtime(project);
    runtime.load();
    if (runtime.hasEnded()) // a run-time error in Load ended it before the event loop ran
        return runtime.exitCode();
    return QApplication::exec();
}

void check(Status status, const Form &form, QStringView object, QStringView interface,
           QStringView operation)
{
    if (!status.failed())
        return;
    const QString window = form.design().className.toString();
    form.runtime().raise({object.isEmpty() ? window : window + u'.' + object.toString(),
                          interface.toString(), operation.toString()});
}

void setVisible(Form &window, bool visible)
{
    check(window.putVisible(visible), window, {}, u"Form", u"Visible");
}

void setVisible(Form &form, QStringView control, bool visible)
{
    const ControlDesign *design = form.controlDesign(control);
    check(form.putVisible(control, visible), form, control,
          design ? interfaceName(design->kind) : u"Control", u"Visible");
}

} // namespace forms
