// The real program on a real X server: what a user sees, clicks and types.

#include "xservermain.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTest>

namespace {

// Runs the built viewer as a separate process, feeds it clicks and key presses, and judges it by
// window properties, screen pixels, clipboard text and exit codes. Apart from the check without a
// display, a test begins with launch(), which fills mainWindow and client; onClient() and
// chooseEntry() give meaningful positions only after that. Expected pictures and texts are read
// from resources built into the test program. Since the viewer reacts in its own time, results are
// mostly polled for, not read once.
const QString mainWindowName = u"^Brek_VELTRAN_ReadMeFile$"_qs;
constexpr int clientWidth = 627, clientHeight = 439;

// A path that cannot be opened gives an empty array, the same result as an empty file.
QByteArray builtIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage grabScreen(const QRect &rect)
{
    // Window 0 means the whole screen, so the rectangle is in screen coordinates and whatever
    // covers the spot is grabbed too. QImage equality also compares formats, hence the fixed RGB32
    // here and for the expected pictures.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

struct InformationWindow {
    const char *keys; // the menu path from the keyboard
    const char *name; // its caption
    const char *text; // its built-in text
    QRect textBox;    // pixels, from the window's corner
    QRect button;
};

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

    QProcess viewer;
    qulonglong mainWindow = 0;
    QRect client; // the main window's client area on the screen

    void launch(const QStringList &arguments = {})
    {
        viewer.setProgram(QStringLiteral(VIEWER_PROGRAM));
        viewer.setArguments(arguments);
        viewer.start();
        QVERIFY(viewer.waitForStarted());
        mainWindow = waitForWindow(mainWindowName);
        QVERIFY2(mainWindow, "the main window does not appear");
        const QRect frame = geometryOf(mainWindow);
        // Measured up from the bottom edge, so the menu bar's height need not be known.
        // QRect::bottom() is y + height - 1: a frame at y 100 with height 460 has bottom 559,
        // which puts the client area at 560 - 439 = 121.
        client = QRect(frame.x(), frame.bottom() + 1 - clientHeight, clientWidth, clientHeight);
        QCOMPARE(frame.width(), clientWidth);
        QVERIFY2(frame.height() > clientHeight && frame.height() < clientHeight + 40,
                 "a menu bar stands above the client area");
    }
    QPoint onClient(int x, int y) const { return client.topLeft() + QPoint(x, y); }
    // Entries count from 1 and stand 32 pixels apart: entry 1 is clicked at (22, 22), entry 9 at
    // (22, 278).
    void chooseEntry(int entry) { clickAt(onClient(16 + 6, 16 + 32 * (entry - 1) + 6)); }
    // False means the viewer is still running after five seconds, and exitCode is then left alone.
    // A crash is reported as -1 so that it cannot pass for a clean 0.
    bool ends(int *exitCode)
    {
        if (!viewer.waitForFinished(5000))
            return false;
        *exitCode = viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
        return true;
    }

private Q_SLOTS:
    // Qt Test calls this after each test and each data row, failed ones included. The one QProcess
    // object is reused, and it refuses to start again while its old process runs.
    void cleanup()
    {
        if (viewer.state() != QProcess::NotRunning) {
            viewer.kill();
            viewer.waitForFinished();
        }
    }

    void startsIntoItsMainWindowWhateverTheArguments()
    {
        // Toolkit options would move it off this display or change its look if they were read.
        launch({u"-platform"_qs, u"offscreen"_qs, u"-style"_qs, u"fusion"_qs, u"-reverse"_qs});
        QVERIFY(
            propertyOf(mainWindow, u"_NET_WM_STATE"_qs).contains(u"_NET_WM_STATE_SKIP_TASKBAR"));
        QVERIFY(!propertyOf(mainWindow, u"_NET_WM_ICON"_qs).contains(u"not found"));
        // Nothing is shown where the panels stand until a map is chosen.
        const QImage panels = grabScreen(QRect(onClient(360, 16), QSize(260, 408)));
        // No particular colour is expected, only that the whole area matches its first pixel. The
        // area encloses the screenshot's place with a margin of two pixels to its left and right.
        const QRgb background = panels.pixel(0, 0);
        for (int y = 0; y < panels.height(); ++y) {
            for (int x = 0; x < panels.width(); ++x)
                QCOMPARE(panels.pixel(x, y), background);
        }
    }

    void aChosenMapShowsItsScreenshot()
    {
        launch();
        // Returning from 9 to 2 shows that an earlier map can be chosen again, and leaves entry 2
        // on screen for the picture saved below.
        for (int entry : {1, 2, 3, 4, 5, 6, 7, 8, 9, 2}) {
            chooseEntry(entry);
            const QImage expected =
                QImage::fromData(builtIn(u":/content/screenshots/map%1.bmp"_qs.arg(entry)), "BMP")
                    .convertToFormat(QImage::Format_RGB32);
            // The grab is repeated until it matches or the time runs out, because the click
            // returns before the viewer has repainted.
            QTRY_COMPARE(grabScreen(QRect(onClient(362, 226), QSize(256, 192))), expected);
        }
        // The picture for the read-me: the whole window with entry 2 chosen.
        QVERIFY(grabScreen(geometryOf(mainWindow)).save(QStringLiteral(SCREENSHOT_OUT)));
    }

    void menusOpenInformationWindows_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("textBox");
        QTest::addColumn<QRect>("button");
        const InformationWindow windows[] = {
            {"alt+i a", "Author info", "author", {24, 8, 265, 137}, {48, 152, 209, 49}},
            {"alt+i c", "Form3", "copyright", {16, 16, 273, 225}, {40, 264, 209, 49}},
            {"alt+i n", "Form5", "installation", {24, 16, 265, 97}, {48, 136, 209, 49}},
            {"alt+i y", "Form8", "why", {24, 8, 265, 129}, {48, 152, 209, 49}},
            {"alt+c s", "Form7", "sorry", {24, 24, 265, 97}, {48, 144, 209, 49}},
            {"alt+c b", "Form6", "brannoc", {32, 24, 265, 97}, {40, 152, 209, 49}},
            {"alt+h r", "About", "about", {48, 24, 209, 73}, {48, 144, 209, 49}},
        };
        for (const InformationWindow &w : windows) {
            // The caption doubles as the row's tag, so a failure names the window concerned.
            QTest::addRow("%s", w.name)
                << QString::fromLatin1(w.keys) << QString::fromLatin1(w.name)
                << QString::fromLatin1(w.text) << w.textBox << w.button;
        }
    }
    void menusOpenInformationWindows()
    {
        QFETCH(QString, keys);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, textBox);
        QFETCH(QRect, button);
        launch();
        clickAt(onClient(300, 400)); // an empty spot: the window takes the keyboard focus
        pressKeys(keys);
        const qulonglong window = waitForWindow(u"^"_qs + name + u'$');
        QVERIFY2(window, "the information window does not appear");
        QVERIFY(propertyOf(window, u"_NET_WM_STATE"_qs).contains(u"_NET_WM_STATE_SKIP_TASKBAR"));
        const QPoint corner = geometryOf(window).topLeft();

        // Read the text back as a user would: select it all and copy it.
        QGuiApplication::clipboard()->clear();
        clickAt(corner + textBox.center());
        pressKeys(u"ctrl+a ctrl+c"_qs);
        QString expected = QString::fromLatin1(builtIn(u":/content/info/%1.txt"_qs.arg(text)));
        expected.replace(u"\r\n"_qs, u"\n"_qs);
        // The clipboard was emptied first, so text copied in an earlier row cannot satisfy this
        // check.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), expected);

        // For "Author info" the button's centre is (152, 176) from the window's corner.
        clickAt(corner + button.center());
        QVERIFY(waitUntilGone(window));
        QCOMPARE(viewer.state(), QProcess::Running);
    }

    void choosingAShownWindowAgainBringsItToTheFront()
    {
        launch();
        auto activeWindow = [] {
            return run(u"xdotool"_qs, {u"getactivewindow"_qs}).trimmed().toULongLong();
        };
        // A newly opened window may hold the keyboard focus, so the main window is activated
        // before its menu keys are sent; --sync waits until that has happened.
        auto chooseFromTheMainWindow = [&](const QString &keys) {
            run(u"xdotool"_qs, {u"windowactivate"_qs, u"--sync"_qs, QString::number(mainWindow)});
            pressKeys(keys);
        };
        chooseFromTheMainWindow(u"alt+i a"_qs);
        const qulonglong author = waitForWindow(u"^Author info$"_qs);
        QVERIFY(author);
        chooseFromTheMainWindow(u"alt+i c"_qs);
        const qulonglong copyright = waitForWindow(u"^Form3$"_qs);
        QVERIFY(copyright);
        // The second window must be seen in front first, or the later check on the first one would
        // prove nothing.
        QTRY_COMPARE(activeWindow(), copyright);
        chooseFromTheMainWindow(u"alt+i a"_qs);
        QTRY_COMPARE(activeWindow(), author);
        QCOMPARE(waitForWindow(u"^Author info$"_qs), author); // the same window, not a second one
    }

    void windowManagerCloseOnlyHidesAnInformationWindow()
    {
        launch();
        clickAt(onClient(300, 400));
        pressKeys(u"alt+i n"_qs);
        qulonglong window = waitForWindow(u"^Form5$"_qs);
        QVERIFY(window);
        const QPoint corner = geometryOf(window).topLeft();
        clickAt(corner + QPoint(100, 50));
        // The caret goes to the end before typing, so the text must later end in "Xyz".
        pressKeys(u"ctrl+End X y z"_qs);
        pressKeys(u"alt+F4"_qs);
        QVERIFY(waitUntilGone(window));
        QCOMPARE(viewer.state(), QProcess::Running);

        clickAt(onClient(300, 400));
        pressKeys(u"alt+i n"_qs);
        // The id is looked up afresh instead of assuming that it outlives hiding.
        window = waitForWindow(u"^Form5$"_qs);
        QVERIFY2(window, "it does not come back");
        QCOMPARE(geometryOf(window).topLeft(), corner);
        QGuiApplication::clipboard()->clear();
        clickAt(corner + QPoint(100, 50));
        pressKeys(u"ctrl+a ctrl+c"_qs);
        // Finding the typed letters again shows that the window kept its content while hidden.
        QTRY_VERIFY(QGuiApplication::clipboard()->text().endsWith(u"Xyz"));
    }

    void exitEndsTheProgramWithItsWindows()
    {
        launch();
        clickAt(onClient(300, 400));
        pressKeys(u"alt+h r"_qs);
        QVERIFY(waitForWindow(u"^About$"_qs));
        // Clicks client point (92, 364) while the About window is still open, so the exit has to
        // take that window along.
        clickAt(onClient(24 + 68, 344 + 20));
        int exitCode = -1;
        QVERIFY2(ends(&exitCode), "still running after exit");
        QCOMPARE(exitCode, 0);
        // The process has already ended, so a short wait is enough to see that no window is left.
        QCOMPARE(waitForWindow(u"^About$"_qs, 300), 0u);
    }

    void closingTheMainWindowEndsTheProgram()
    {
        launch();
        clickAt(onClient(300, 400)); // an empty spot: the window takes the focus
        pressKeys(u"alt+F4"_qs);
        int exitCode = -1;
        QVERIFY2(ends(&exitCode), "still running after the window manager closed it");
        QCOMPARE(exitCode, 0);
    }

    void withoutADisplayItSaysSo()
    {
        QProcess alone;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM has to go as well: it could select a platform that needs no display, and
        // the program would then start.
        for (const char *name : {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        alone.setProcessEnvironment(environment);
        alone.start(QStringLiteral(VIEWER_PROGRAM), {});
        QVERIFY(alone.waitForFinished(5000));
        QCOMPARE(alone.exitStatus(), QProcess::NormalExit);
        QCOMPARE(alone.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(alone.readAllStandardError()).trimmed();
        // The message must be a single line once trimmed; if the check fails, the whole error
        // output is shown.
        QVERIFY2(!said.contains(u'\n') && said.contains(u"display"), qPrintable(said));
    }
};

// The moc include below has to follow the class, because Q_OBJECT is used in a source file and the
// generated code needs the full definition.
int main(int argc, char **argv)
{
    return runOnXServer<EndToEndTest>(argc, argv);
}

#include "tst_e2e.moc"
