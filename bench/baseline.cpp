// The floor the viewer is measured against: a bare Qt Widgets window of the viewer's size with a
// menu bar of the same menus, and nothing else of the viewer's.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("baseline"));
    QMenu *info = window.menuBar()->addMenu(QStringLiteral("&Info"));
    for (const char *item : {"&Author", "&Copyright", "I&nstallation", "Wh&y "})
        info->addAction(QString::fromLatin1(item));
    QMenu *credits = window.menuBar()->addMenu(QStringLiteral("&Credits"));
    for (const char *item : {"&Sorry", "&Brannoc"})
        credits->addAction(QString::fromLatin1(item));
    window.menuBar()
        ->addMenu(QStringLiteral("&Help"))
        ->addAction(QStringLiteral("AboutThis&ReadMe"));
    auto *client = new QWidget;
    client->setFixedSize(627, 439);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
