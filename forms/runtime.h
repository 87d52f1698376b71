#pragma once

// The forms runtime: starts the program into its start-up window, delivers events to their
// handlers, keeps the single instance of each window class, and raises the run-time error when a
// handler's failure check finds a failed property assignment.

#include "form.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace forms {

// What the program hands to the runtime at start.
struct Project {
    QStringView title; // names the program in the run-time error's message
    std::span<const WindowClass> classes;
    const FormDesign &startup; // the start-up window
    QStringView icon = {};     // built-in window icon of every window
};

// What the failure check hands to the runtime.
struct RuntimeError {
    QString object;    // "Form1.Picture3"
    QString interface; // "PictureBox"
    QString operation; // "Visible"
    QString message() const;
};

class Runtime {
public:
    explicit Runtime(const Project &project);
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    // Builds the start-up window from its design, raises its Load, then shows it.
    Form &load();
    Form *startupForm() const { return m_startup.get(); }

    // The program-wide instance slot of a window class: empty at start, never emptied.
    Form *&slot(const FormDesign &windowClass) { return m_slots[&windowClass]; }
    void createInstance(const FormDesign &windowClass, Form *&slot);
    std::span<const Binding> bindings(const FormDesign &windowClass) const;

    // Runs one handler; a raised run-time error leaves it at the failed step.
    void deliver(Form &form, Handler handler);
    [[noreturn]] void raise(RuntimeError error);

    // Ends the program at once: every window goes with it, nothing is asked or saved.
    void end(int exitCode = 0);
    bool hasEnded() const { return m_ending; }
    int exitCode() const { return m_exitCode; }

    // Test seams. The put hook sees every Visible put before the toolkit does and may refuse it;
    // the error reporter replaces the message and the exit.
    using PutHook = std::function<bool(const Form &, QStringView object, bool visible)>;
    void setPutHook(PutHook hook) { m_putHook = std::move(hook); }
    bool admitsPut(const Form &form, QStringView object, bool visible) const;
    using ErrorReporter = std::function<void(const RuntimeError &)>;
    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }

private:
    void report(const RuntimeError &error);

    const Project &m_project;
    std::unique_ptr<Form> m_startup;
    QHash<const FormDesign *, Form *> m_slots;
    PutHook m_putHook;
    ErrorReporter m_reportError;
    bool m_ending = false;
    int m_exitCode = 0;
};

// Gives the application the runtime's own look: a fixed style and its palette, and the default
// font the window designs were made for, whatever the desktop's settings.
void applyLook();

// The program's entry hands its project here; returns the exit status when the program ends.
int start(const Project &project, const char *programName);

// The failure check: hands a failed status to the runtime, which raises its run-time error.
void check(Status status, const Form &form, QStringView object, QStringView interface,
           QStringView operation);

// A Visible put followed at once by its failure check.
void setVisible(Form &window, bool visible);
void setVisible(Form &form, QStringView control, bool visible);

} // namespace forms
