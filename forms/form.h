#pragma once

#include "design.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QMenuBar;

namespace forms {

class Runtime;

// The result of assigning a property; a negative code is a failure.
struct Status {
    int code = 0;
    constexpr bool failed() const { return code < 0; }
};
inline constexpr Status succeeded{0};
inline constexpr Status putFailed{-1};

// One window built from its design: a frameless top-level window with an optional menu bar above
// a client area of fixed size, on which the controls stand where the design puts them.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(Runtime &runtime, const FormDesign &design, QWidget *owner = nullptr);

    Runtime &runtime() const { return m_runtime; }
    const FormDesign &design() const { return m_design; }
    QWidget *clientArea() const { return m_client; }
    QMenuBar *menuBar() const { return m_menuBar; }

    // A control or menu by its design name; nullptr when the window has none of that name.
    QObject *object(QStringView name) const { return m_objects.value(name.toString()); }
    QWidget *control(QStringView name) const { return qobject_cast<QWidget *>(object(name)); }
    const ControlDesign *controlDesign(QStringView name) const;

    // The Visible property of the window itself and of a control. The status tells whether the
    // toolkit took the new state.
    Status putVisible(bool visible);
    Status putVisible(QStringView controlName, bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void bindEvents();
    void setTabOrder();

    Runtime &m_runtime;
    const FormDesign &m_design;
    QWidget *m_client = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QHash<QString, QObject *> m_objects;
};

} // namespace forms
