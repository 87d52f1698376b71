// The runtime on a small window design of the test's own.

#include <runtime.h>
#include <x11.h>

#include <QPushButton>
#include <QTest>

using namespace forms;

namespace {

QStringList steps; // what the handlers below got to do
// The bindings hold plain functions without access to the test object, so the handlers report
// through these two globals, which init() resets.
Form *deliveredTo = nullptr;

// The put sits between the two steps so that a refused one shows: its error leaves the handler and
// "second" is not recorded.
void twoSteps(Form &form)
{
    deliveredTo = &form;
    steps << QStringLiteral("first");
    setVisible(form, u"Text1", true);
    steps << QStringLiteral("second");
}

// end() returns to its caller, so the rest of the handler still runs and "after end" is recorded.
void endThenStep(Form &form)
{
    form.runtime().end();
    steps << QStringLiteral("after end");
}

// Ends the program while load() is still at work; endedInLoadIsNeverShown() reads the 3 back as
// the exit code.
void endInLoad(Form &form)
{
    form.runtime().end(3);
}

// Text1 starts hidden, so finding it visible proves that a put took effect.
constexpr ControlDesign probeControls[] = {
    {u"Command1", ControlClass::CommandButton, 120, 120, 1500, 450, 0, u"run"},
    {u"Command2", ControlClass::CommandButton, 120, 720, 1500, 450, 1, u"end"},
    {u"Text1", ControlClass::TextBox, 1800, 120, 1500, 450, 2, {}, Hidden},
};
// Designs are recognised by address, as the comparison with &other in the slot test shows, so
// these objects are named once and referred to from the tables below.
const FormDesign probe{u"Probe", u"probe", 3600, 1500, probeControls};
const FormDesign other{u"Other", u"other", 1500, 1500, {}};

constexpr Binding probeBindings[] = {
    {u"Command1", Event::Click, twoSteps},
    {u"Command2", Event::Click, endThenStep},
};
const WindowClass classes[] = {{probe, probeBindings}, {other, {}}};
// The last member names the startup window, the one that load() returns and whose closing ends the
// program.
const Project project{u"probe", classes, probe};

const FormDesign ending{u"Ending", u"ending", 1500, 1500, {}};
// With an empty object name the binding belongs to the window itself, not to one of its controls.
constexpr Binding endingBindings[] = {{{}, Event::Load, endInLoad}};
const WindowClass endingClasses[] = {{ending, endingBindings}};
const Project endingProject{u"ending", endingClasses, ending};

} // namespace

class RuntimeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Runtime> runtime;
    Form *form = nullptr;
    QList<RuntimeError> errors;

    QPushButton *button(QStringView name) const
    {
        return qobject_cast<QPushButton *>(form->control(name));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function, so each starts with a fresh runtime and empty
    // records. The reporter is installed before load() so that errors raised while loading are
    // collected too.
    void init()
    {
        steps.clear();
        deliveredTo = nullptr;
        errors.clear();
        runtime = std::make_unique<Runtime>(project);
        runtime->setErrorReporter([this](const RuntimeError &e) { errors << e; });
        form = &runtime->load();
    }
    void cleanup() { runtime.reset(); }

    void putReportsWhetherTheToolkitTookIt()
    {
        // putVisible() hands the outcome back to the caller, whereas setVisible() in twoSteps()
        // raises a failure as an error. isVisible() is true only if the parents are shown as well,
        // so the next check also proves that load() has shown the window.
        QVERIFY(!form->putVisible(u"Text1", true).failed());
        QVERIFY(form->control(u"Text1")->isVisible());
        QVERIFY(!form->putVisible(u"Text1", false).failed());
        QVERIFY(form->control(u"Text1")->isHidden());
        QVERIFY(form->putVisible(u"NoSuchControl", true).failed());
        // Without a control name the put applies to the window itself.
        QVERIFY(!form->putVisible(false).failed());
        QVERIFY(!form->isVisible());
    }

    void refusedPutChangesNothing()
    {
        // A hook that returns false refuses the put before it reaches the widget, so Text1 stays
        // hidden.
        runtime->setPutHook([](const Form &, QStringView, bool) { return false; });
        QVERIFY(form->putVisible(u"Text1", true).failed());
        QVERIFY(form->control(u"Text1")->isHidden());
    }

    void clickCallsItsHandlerWithTheOwningWindow()
    {
        QTest::mouseClick(button(u"Command1"), Qt::LeftButton);
        QCOMPARE(deliveredTo, form);
        QCOMPARE(steps, (QStringList{u"first"_qs, u"second"_qs}));
        QVERIFY(errors.isEmpty());
    }

    void raisedErrorLeavesTheHandlerAtTheFailedPut()
    {
        // The hook refuses puts on Text1 alone and lets others through, so the single recorded
        // error must come from twoSteps().
        runtime->setPutHook(
            [](const Form &, QStringView object, bool) { return object != u"Text1"; });
        QTest::mouseClick(button(u"Command1"), Qt::LeftButton);
        QCOMPARE(steps, QStringList{u"first"_qs});
        QCOMPARE(errors.size(), 1);
        // The object is reported with its window in front, the interface as the control's class
        // and the operation as the property that was put.
        QCOMPARE(errors[0].object, u"Probe.Text1"_qs);
        QCOMPARE(errors[0].interface, u"TextBox"_qs);
        QCOMPARE(errors[0].operation, u"Visible"_qs);
        QVERIFY(errors[0].message().contains(u"Probe.Text1"));
    }

    void instanceSlotIsFilledOnceAndKept()
    {
        // The slot is a reference to the runtime's own pointer: null at first, then filled by
        // createInstance() through that reference.
        Form *&slot = runtime->slot(other);
        QCOMPARE(slot, nullptr);
        runtime->createInstance(other, slot);
        Form *created = runtime->slot(other);
        QVERIFY(created);
        QCOMPARE(&created->design(), &other);
        // Hiding must not discard the instance; the slot has to keep the same pointer afterwards.
        setVisible(*created, false);
        QCOMPARE(runtime->slot(other), created);
        QCOMPARE(runtime->slot(probe), nullptr); // one slot per class
    }

    void endHidesEveryWindowAndDeliversNothingMore()
    {
        Form *&slot = runtime->slot(other);
        runtime->createInstance(other, slot);
        slot->show();
        // Command2 is bound to endThenStep(), which calls end() from inside a click. Both windows,
        // the startup one and the extra instance, must be hidden afterwards.
        QTest::mouseClick(button(u"Command2"), Qt::LeftButton);
        QVERIFY(runtime->hasEnded());
        QVERIFY(!form->isVisible());
        QVERIFY(!slot->isVisible());
        QTest::mouseClick(button(u"Command1"), Qt::LeftButton);
        QCOMPARE(steps, QStringList{u"after end"_qs}); // Command1's handler never ran
    }

    void closingTheStartupWindowEndsTheProgram()
    {
        Form *&slot = runtime->slot(other);
        runtime->createInstance(other, slot);
        slot->show();
        slot->close(); // an information window closed by the window manager is only hidden
        QVERIFY(!runtime->hasEnded());
        QCOMPARE(runtime->slot(other), slot);
        form->close();
        QVERIFY(runtime->hasEnded());
    }

    void endedInLoadIsNeverShown()
    {
        // This runtime is separate from the one made by init(). Its load() still returns a window
        // although the Load handler has already ended the program.
        Runtime ended(endingProject);
        Form &window = ended.load();
        QVERIFY(ended.hasEnded());
        QCOMPARE(ended.exitCode(), 3);
        QVERIFY(!window.isVisible());
    }

    void noDisplayIsToldApart_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("reachable");
        // An empty platform or display in a row means that the variable is unset, not set to an
        // empty value.
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << false;
        QTest::newRow("offscreen") << QByteArray("offscreen") << QByteArray() << true;
        QTest::newRow("xcb without display") << QByteArray("xcb") << QByteArray() << false;
        QTest::newRow("unreachable display") << QByteArray() << QByteArray(":97531") << false;
    }
    void noDisplayIsToldApart()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(bool, reachable);
        const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
        const QByteArray savedDisplay = qgetenv("DISPLAY");
        const QByteArray savedWayland = qgetenv("WAYLAND_DISPLAY");
        // A Wayland session on the machine running the test could otherwise influence the result.
        qunsetenv("WAYLAND_DISPLAY");
        platform.isEmpty() ? qunsetenv("QT_QPA_PLATFORM") : qputenv("QT_QPA_PLATFORM", platform);
        display.isEmpty() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", display);
        const bool result = displayReachable();
        // The environment is put back before QCOMPARE, because a failing comparison returns from
        // the function at once and would leave the row's values to later tests.
        qputenv("QT_QPA_PLATFORM", savedPlatform);
        savedDisplay.isEmpty() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", savedDisplay);
        if (!savedWayland.isEmpty())
            qputenv("WAYLAND_DISPLAY", savedWayland);
        QCOMPARE(result, reachable);
    }
};

QTEST_MAIN(RuntimeTest)
#include "tst_runtime.moc"
