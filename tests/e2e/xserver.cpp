/*
 * Starts an Xvfb server with the openbox window manager for end-to-end tests and drives the
 * windows on it through X command-line tools. start() picks a display number and exports it as
 * DISPLAY; the free functions know nothing of the XServer object and reach the server only through
 * that inherited variable. Each of them goes through run(), which starts one short-lived process
 * per call, and the two waiting functions repeat such calls until a deadline.
 */
#include "xserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

bool XServer::start(QString *why)
{
    // A lock file or a socket alone marks a number as taken: with /tmp/.X90-lock present and
    // nothing for 91, the display becomes ":91".
    int number = 90;
    while (QFile::exists(u"/tmp/.X%1-lock"_qs.arg(number)) ||
           QFile::exists(u"/tmp/.X11-unix/X%1"_qs.arg(number)))
        ++number;
    m_display = u":%1"_qs.arg(number);
    m_server.start(u"Xvfb"_qs, {m_display, u"-screen"_qs, u"0"_qs, u"1024x768x24"_qs,
                                u"-nolisten"_qs, u"tcp"_qs});
    if (!m_server.waitForStarted()) {
        *why = u"Xvfb does not start"_qs;
        return false;
    }
    // One budget of ten seconds covers both the wait for the socket and the wait for the window
    // manager.
    const QDeadlineTimer deadline(10000);
    while (!QFile::exists(u"/tmp/.X11-unix/X%1"_qs.arg(number))) {
        if (deadline.hasExpired() || m_server.state() != QProcess::Running) {
            *why = u"Xvfb does not listen on "_qs + m_display;
            return false;
        }
        QThread::msleep(20);
    }
    // Child processes copy the environment when they start, so this has to precede openbox and
    // every run().
    qputenv("DISPLAY", m_display.toLatin1());
    m_windowManager.start(u"openbox"_qs, {u"--sm-disable"_qs});
    if (!m_windowManager.waitForStarted()) {
        *why = u"openbox does not start"_qs;
        return false;
    }
    // The window manager is ready once it owns the screen's manager selection.
    while (
        !run(u"xprop"_qs, {u"-root"_qs, u"_NET_SUPPORTING_WM_CHECK"_qs}).contains(u"window id")) {
        if (deadline.hasExpired()) {
            *why = u"openbox does not manage the screen"_qs;
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void XServer::stop()
{
    // The window manager goes first, while the server it is connected to still runs.
    for (QProcess *process : {&m_windowManager, &m_server}) {
        process->terminate();
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished();
    }
}

QString run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // A failed start, a timeout and a non-zero exit code all give the same empty string, which
    // callers cannot tell from a command that printed nothing.
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

qulonglong waitForWindow(const QString &namePattern, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        const QString found =
            run(u"xdotool"_qs, {u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, namePattern});
        // xdotool prints one id per line; "4194307\n4194310\n" yields 4194307.
        if (!found.trimmed().isEmpty())
            return found.split(u'\n').first().toULongLong();
        QThread::msleep(30);
    } while (!deadline.hasExpired());
    return 0;
}

bool waitUntilGone(qulonglong window, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        const QString state = run(u"xwininfo"_qs, {u"-id"_qs, QString::number(window)});
        // xwininfo fails on a destroyed window, hence the empty text; a merely hidden window still
        // exists and is reported as unmapped.
        if (state.isEmpty() || state.contains(u"IsUnMapped"))
            return true;
        QThread::msleep(30);
    } while (!deadline.hasExpired());
    return false;
}

QRect geometryOf(qulonglong window)
{
    const QString info = run(u"xwininfo"_qs, {u"-id"_qs, QString::number(window)});
    auto field = [&](const char *name) {
        const auto match =
            QRegularExpression(QLatin1StringView(name) + u":\\s+(-?\\d+)"_qs).match(info);
        // A missing field gives -1, which for the two positions may also be a real coordinate.
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height")};
}

QString propertyOf(qulonglong window, const QString &property)
{
    return run(u"xprop"_qs, {u"-id"_qs, QString::number(window), property});
}

void clickAt(QPoint point)
{
    run(u"xdotool"_qs, {u"mousemove"_qs, u"--sync"_qs, QString::number(point.x()),
                        QString::number(point.y()), u"click"_qs, u"1"_qs});
}

void pressKeys(const QString &keys)
{
    // Spaces separate successive strokes: "alt+i a" sends Alt+I, then A.
    run(u"xdotool"_qs, QStringList{u"key"_qs, u"--delay"_qs, u"60"_qs} + keys.split(u' '));
}
