#pragma once

// Runs the program as it ships, minus the run-time error's message and exit: raised errors are
// collected instead.

#include <project.h>

#include <QFile>
#include <QTest>

#include <memory>

struct Program {
    std::unique_ptr<forms::Runtime> runtime;
    forms::Form *form1 = nullptr;
    QList<forms::RuntimeError> errors;

    void start(forms::Runtime::PutHook hook = {})
    {
        errors.clear();
        runtime = std::make_unique<forms::Runtime>(viewer::project());
        runtime->setErrorReporter([this](const forms::RuntimeError &e) { errors << e; });
        runtime->setPutHook(std::move(hook));
        form1 = &runtime->load();
    }
    void stop()
    {
        runtime.reset();
        form1 = nullptr;
    }
    template <class Widget = QWidget> Widget *control(QStringView name) const
    {
        return qobject_cast<Widget *>(form1->control(name));
    }
};

// Starts the program afresh for every test function.
class ProgramTest : public QObject {
    Q_OBJECT

protected:
    Program program;

private Q_SLOTS:
    void initTestCase() { forms::applyLook(); }
    void init()
    {
        program.start();
        QVERIFY(QTest::qWaitForWindowExposed(program.form1));
    }
    void cleanup() { program.stop(); }
};

inline QByteArray builtIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A text box's text as the bytes it came from: block breaks back to CR LF, Latin-1 back to bytes.
inline QByteArray asBuiltInBytes(const QString &rawText)
{
    QString text = rawText;
    text.replace(QChar::ParagraphSeparator, u"\r\n"_qs);
    return text.toLatin1();
}
