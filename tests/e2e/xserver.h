#pragma once

#include <QProcess>
#include <QRect>
#include <QString>

// A private X server with a window manager, for the lifetime of the test.
class XServer {
public:
    bool start(QString *why);
    void stop();
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};

// Runs a command on the test's X server and returns what it printed; empty on failure.
QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);

// The first visible window whose name matches the pattern, as an X window id; 0 if none appears
// within the time.
qulonglong waitForWindow(const QString &namePattern, int timeoutMs = 10000);
bool waitUntilGone(qulonglong window, int timeoutMs = 5000);
QRect geometryOf(qulonglong window);
QString propertyOf(qulonglong window, const QString &property);
void clickAt(QPoint point);
void pressKeys(const QString &keys);
