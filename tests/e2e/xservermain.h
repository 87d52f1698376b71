#pragma once

#include "xserver.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

// The main of a test that runs on its own X server: the server and its window manager come up
// first, then the test, which like the programs it starts uses the xcb platform.
template <class Test> int runOnXServer(int argc, char **argv)
{
    XServer server;
    QString why;
    if (!server.start(&why)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(why));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication application(argc, argv);
        Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    server.stop();
    return result;
}
