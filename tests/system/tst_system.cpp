// The real program on a real X server, watched from outside: a full use of it creates and writes
// no file, and the toolkit's own command-line options (or any bytes at all) change nothing of
// how it starts and looks.

#include "xservermain.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

const QString mainWindowName = u"^Brek_VELTRAN_ReadMeFile$"_qs;
constexpr int clientWidth = 627, clientHeight = 439;

struct InformationWindow {
    const char *keys; // the menu path from the keyboard
    const char *name; // its caption
    QPoint text;      // a point in its text box, from the window's corner
    QPoint button;    // the centre of its close button
};

const InformationWindow informationWindows[] = {
    {"alt+i a", "Author info", {156, 76}, {152, 176}}, {"alt+i c", "Form3", {152, 128}, {144, 288}},
    {"alt+i n", "Form5", {156, 64}, {152, 160}},       {"alt+i y", "Form8", {156, 72}, {152, 176}},
    {"alt+c s", "Form7", {156, 72}, {152, 168}},       {"alt+c b", "Form6", {164, 72}, {144, 176}},
    {"alt+h r", "About", {152, 60}, {152, 168}},
};

QImage grabScreen(const QRect &rect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// System calls that change the file system whatever their arguments. Opening is judged by its
// flags.
const QStringList changingCalls{
    u"creat"_qs,     u"mkdir"_qs,       u"mkdirat"_qs,     u"rename"_qs,   u"renameat"_qs,
    u"renameat2"_qs, u"unlink"_qs,      u"unlinkat"_qs,    u"rmdir"_qs,    u"link"_qs,
    u"linkat"_qs,    u"symlink"_qs,     u"symlinkat"_qs,   u"truncate"_qs, u"chmod"_qs,
    u"fchmodat"_qs,  u"chown"_qs,       u"lchown"_qs,      u"fchownat"_qs, u"utime"_qs,
    u"utimes"_qs,    u"utimensat"_qs,   u"mknod"_qs,       u"mknodat"_qs,  u"setxattr"_qs,
    u"lsetxattr"_qs, u"removexattr"_qs, u"lremovexattr"_qs};
const QStringList openingCalls{u"open"_qs, u"openat"_qs, u"openat2"_qs};

struct Trace {
    QStringList writesOutside;
    int opened = 0; // paths opened in any way: proof that the trace saw the program
};

// Every successful call in strace's logs of all threads that created, changed or opened for
// writing a path outside the allowed directories (nor an ancestor of one that it made).
Trace readTrace(const QString &logPrefix, const QStringList &allowed)
{
    static const QRegularExpression call(u"^(\\w+)\\((.*)\\)\\s+=\\s+(\\d+)"_qs);
    static const QRegularExpression quoted(u"\"((?:[^\"\\\\]|\\\\.)*)\""_qs);
    static const QRegularExpression writing(u"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND"_qs);
    Trace trace;
    const QFileInfo prefix(logPrefix);
    const QStringList logs =
        prefix.dir().entryList({prefix.fileName() + u".*"_qs}, QDir::Files, QDir::Name);
    for (const QString &name : logs) {
        QFile log(prefix.dir().filePath(name));
        if (!log.open(QIODevice::ReadOnly))
            return {{u"cannot read "_qs + log.fileName()}};
        QString pending; // a call that a signal split into "unfinished" and "resumed"
        while (!log.atEnd()) {
            QString line = QString::fromUtf8(log.readLine()).trimmed();
            if (line.endsWith(u"<unfinished ...>")) {
                pending = line.chopped(16);
                continue;
            }
            if (line.startsWith(u"<... ")) {
                line = pending + line.mid(line.indexOf(u"resumed>") + 8);
                pending.clear();
            }
            const QRegularExpressionMatch match = call.match(line);
            if (!match.hasMatch())
                continue;
            const QString syscall = match.captured(1);
            const QString arguments = match.captured(2);
            trace.opened += openingCalls.contains(syscall);
            const bool changes = changingCalls.contains(syscall) ||
                                 (openingCalls.contains(syscall) && arguments.contains(writing));
            if (!changes)
                continue;
            for (auto path = quoted.globalMatch(arguments); path.hasNext();) {
                const QString file = path.next().captured(1);
                const bool inside = std::ranges::any_of(allowed, [&](const QString &dir) {
                    return file == dir || file.startsWith(dir + u'/') ||
                           (syscall.startsWith(u"mkdir") && dir.startsWith(file + u'/'));
                });
                if (!inside)
                    trace.writesOutside << name + u": "_qs + line;
            }
        }
    }
    return trace;
}

} // namespace

class SystemTest : public QObject {
    Q_OBJECT

    QProcess viewer;
    QTemporaryDir scratch; // a fresh home for the program and the test's own files
    QRect plainFrame;
    QImage plainLook;
    QStringList plainProperties;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_qs, scratch.filePath(u"home"_qs));
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    // Starts the program with these exact bytes as its arguments; xargs hands them on as they
    // are, which a list of strings could not.
    bool launch(const QList<QByteArray> &arguments)
    {
        QFile list(scratch.filePath(u"arguments"_qs));
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        for (const QByteArray &argument : arguments)
            list.write(argument + '\0');
        list.close();
        viewer.setProcessEnvironment(environment());
        viewer.start(u"xargs"_qs,
                     {u"-0"_qs, u"-a"_qs, list.fileName(), QStringLiteral(VIEWER_PROGRAM)});
        return viewer.waitForStarted();
    }

    // The main window, once it stands painted and the pointer is away from it: where it stands,
    // how it looks and, line by line, what it tells the window manager.
    bool mainWindow(QRect *frame, QImage *look, QStringList *properties = nullptr)
    {
        const qulonglong window = waitForWindow(mainWindowName);
        if (!window)
            return false;
        run(u"xdotool"_qs, {u"mousemove"_qs, u"--sync"_qs, u"1000"_qs, u"760"_qs});
        *frame = geometryOf(window);
        // Painted when two grabs a moment apart agree.
        QImage previous;
        bool settled = false;
        for (int attempt = 0; attempt < 50 && !settled; ++attempt) {
            QTest::qWait(100);
            *look = grabScreen(*frame);
            settled = !previous.isNull() && *look == previous;
            previous = *look;
        }
        if (settled && properties) {
            *properties =
                run(u"xprop"_qs, {u"-id"_qs, QString::number(window), u"WM_CLASS"_qs, u"WM_NAME"_qs,
                                  u"_NET_WM_NAME"_qs, u"_NET_WM_ICON"_qs, u"WM_HINTS"_qs})
                    .split(u'\n');
        }
        return settled;
    }

    QPoint onClient(const QRect &frame, int x, int y) const
    {
        return QPoint(frame.x(), frame.bottom() + 1 - clientHeight) + QPoint(x, y);
    }

    bool exitsNormally(const QRect &frame)
    {
        clickAt(onClient(frame, 24 + 68, 344 + 20)); // "exit"
        return viewer.waitForFinished(10000) && viewer.exitStatus() == QProcess::NormalExit &&
               viewer.exitCode() == 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        QVERIFY(QDir(scratch.path()).mkdir(u"home"_qs));
        QVERIFY(launch({}));
        QVERIFY2(mainWindow(&plainFrame, &plainLook, &plainProperties),
                 "the main window does not appear");
        QVERIFY(plainProperties.filter(u"_NET_WM_ICON(CARDINAL) = "_qs).size() == 1);
        QCOMPARE(plainFrame.width(), clientWidth);
        QVERIFY(exitsNormally(plainFrame));
    }

    void cleanup()
    {
        if (viewer.state() == QProcess::NotRunning)
            return;
        // xargs and strace do not pass their own end on: the program they started goes first,
        // or it would stay on the screen for the next test.
        const qint64 pid = viewer.processId();
        QFile children(u"/proc/%1/task/%1/children"_qs.arg(pid));
        if (children.open(QIODevice::ReadOnly)) {
            for (const QByteArray &child : children.readAll().split(' ')) {
                if (const int childPid = child.trimmed().toInt(); childPid > 0)
                    ::kill(childPid, SIGKILL);
            }
        }
        viewer.kill();
        viewer.waitForFinished();
    }

    void aFullUseWritesNothing()
    {
        const QString logPrefix = scratch.filePath(u"strace"_qs);
        const QString home = scratch.filePath(u"home"_qs);
        QProcessEnvironment traced = environment();
        // LeakSanitizer cannot run under a tracer; the other tests check for leaks.
        traced.insert(u"ASAN_OPTIONS"_qs, traced.value(u"ASAN_OPTIONS"_qs) + u":detect_leaks=0"_qs);
        viewer.setProcessEnvironment(traced);
        viewer.setWorkingDirectory(home);
        viewer.start(u"strace"_qs,
                     {u"-f"_qs, u"-ff"_qs, u"-qq"_qs, u"-z"_qs, u"-s"_qs, u"4096"_qs, u"-e"_qs,
                      u"trace=%file"_qs, u"-o"_qs, logPrefix, QStringLiteral(VIEWER_PROGRAM)});
        QVERIFY(viewer.waitForStarted());
        QRect frame;
        QImage look;
        QVERIFY2(mainWindow(&frame, &look), "the main window does not appear under strace");

        for (int entry : {1, 5, 9, 2, 6, 2})
            clickAt(onClient(frame, 16 + 6, 16 + 32 * (entry - 1) + 6));
        clickAt(onClient(frame, 360 + 100, 16 + 100)); // into the notes of entry 2
        pressKeys(u"ctrl+End space t y p e d ctrl+a ctrl+c"_qs);
        for (const InformationWindow &w : informationWindows) {
            clickAt(onClient(frame, 300, 400)); // the main window takes the keyboard again
            pressKeys(QString::fromLatin1(w.keys));
            const qulonglong window = waitForWindow(u"^"_qs + QString::fromLatin1(w.name) + u'$');
            QVERIFY2(window, w.name);
            const QPoint corner = geometryOf(window).topLeft();
            clickAt(corner + w.text);
            pressKeys(u"x y z ctrl+a ctrl+c"_qs);
            clickAt(corner + w.button);
            QVERIFY2(waitUntilGone(window), w.name);
        }
        QVERIFY(exitsNormally(frame));

        // The toolkit may keep its font cache and its run-time directory; nothing else.
        QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) // where the toolkit makes one of its own
            runtime = QDir::tempPath() + u"/runtime-"_qs +
                      QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        const QStringList allowed{home + u"/.cache/fontconfig"_qs, u"/var/cache/fontconfig"_qs,
                                  runtime, u"/dev/null"_qs};
        const Trace trace = readTrace(logPrefix, allowed);
        QVERIFY2(trace.opened > 100, "strace saw too little of the program");
        QVERIFY2(trace.writesOutside.isEmpty(), qPrintable(trace.writesOutside.join(u'\n')));
        for (QDirIterator left(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                               QDirIterator::Subdirectories);
             left.hasNext();) {
            const QString path = left.next();
            QVERIFY2(path == home + u"/.cache"_qs ||
                         path.startsWith(home + u"/.cache/fontconfig"_qs),
                     qPrintable(path));
        }
    }

    void toolkitOptionsChangeNothing_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        const QByteArray sheet = scratch.filePath(u"red.qss"_qs).toLocal8Bit();
        QFile red(QString::fromLocal8Bit(sheet));
        QVERIFY(red.open(QIODevice::WriteOnly));
        red.write("* { background-color: red; color: red; border: 3px solid red; }\n");
        red.close();
        const QByteArray icon = scratch.filePath(u"red.png"_qs).toLocal8Bit();
        QImage redImage(32, 32, QImage::Format_RGB32);
        redImage.fill(Qt::red);
        QVERIFY(redImage.save(QString::fromLocal8Bit(icon)));

        using Arguments = QList<QByteArray>;
        QTest::newRow("-style") << Arguments{"-style", "fusion"};
        QTest::newRow("-style=") << Arguments{"-style=fusion"};
        QTest::newRow("-stylesheet") << Arguments{"-stylesheet", sheet};
        QTest::newRow("-stylesheet=") << Arguments{"-stylesheet=" + sheet};
        QTest::newRow("-platform offscreen") << Arguments{"-platform", "offscreen"};
        QTest::newRow("-platform minimal") << Arguments{"-platform", "minimal"};
        QTest::newRow("-display") << Arguments{"-display", ":1234"};
        QTest::newRow("-reverse") << Arguments{"-reverse"};
        QTest::newRow("-qwindowgeometry")
            << Arguments{"-qwindowgeometry", "200x100+300+200", "-geometry", "200x100+300+200"};
        QTest::newRow("-qwindowtitle") << Arguments{"-qwindowtitle", "Elsewhere", "-title", "X"};
        QTest::newRow("-qwindowicon") << Arguments{"-qwindowicon", icon};
        QTest::newRow("-fn -bg -fg") << Arguments{"-fn", "Courier 20", "-bg", "red", "-fg", "red"};
        QTest::newRow("-platformtheme") << Arguments{"-platformtheme", "gtk3"};
        QTest::newRow("-platformpluginpath") << Arguments{"-platformpluginpath", "/nonexistent"};
        QTest::newRow("others") << Arguments{"-sync",
                                             "-nograb",
                                             "-dograb",
                                             "-widgetcount",
                                             "-name",
                                             "other",
                                             "-session",
                                             "x",
                                             "-plugin",
                                             "evdevmouse",
                                             "-qmljsdebugger=port:1234"};

        QTest::newRow("a long argument") << Arguments{QByteArray(60000, 'x')};

        bool seedGiven = false;
        const quint32 given =
            quint32(qEnvironmentVariableIntValue("VIEWER_SYSTEM_SEED", &seedGiven));
        const quint32 seed = seedGiven ? given : QRandomGenerator::system()->generate();
        QRandomGenerator random(seed);
        for (int row = 0; row < 3; ++row) {
            Arguments arguments;
            const int count = 1 + int(random.bounded(6u));
            for (int a = 0; a < count; ++a) {
                QByteArray bytes;
                if (random.bounded(2u))
                    bytes += '-'; // shaped like an option
                const int length = 1 + int(random.bounded(40u));
                while (bytes.size() < length) {
                    const char byte = char(1 + random.bounded(255u)); // no NUL in an argument
                    bytes += byte;
                }
                arguments << bytes;
            }
            QTest::addRow("random bytes %d (VIEWER_SYSTEM_SEED=%u)", row + 1, seed) << arguments;
        }
    }
    void toolkitOptionsChangeNothing()
    {
        QFETCH(QList<QByteArray>, arguments);
        QVERIFY(launch(arguments));
        QRect frame;
        QImage look;
        QStringList properties;
        QVERIFY2(mainWindow(&frame, &look, &properties),
                 "the main window does not appear on this display");
        QCOMPARE(frame, plainFrame);
        QCOMPARE(properties, plainProperties);
        if (look != plainLook) {
            look.save(scratch.filePath(u"different.png"_qs));
            plainLook.save(scratch.filePath(u"plain.png"_qs));
            scratch.setAutoRemove(false);
            QFAIL(qPrintable(u"it looks different from a plain start: see "_qs + scratch.path()));
        }
        QVERIFY(exitsNormally(frame));
    }
};

int main(int argc, char **argv)
{
    return runOnXServer<SystemTest>(argc, argv);
}

#include "tst_system.moc"
