// The menu bar and the seven information windows it opens.

#include "fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Checks the main window's menu bar and the information windows behind it, driven by a table with
// one row per window. A test usually goes through choose(), which triggers a menu action and then
// searches the application's top-level widgets for the resulting form, so a duplicate window is
// noticed as well as an absent one. Clicking a window's Command1 hides it, while the runtime's
// slot goes on holding the same form with its text and position. The fixture restarts the program
// around each test function, so no window carries over from one to the next.
struct InformationWindow {
    // Object name of the QAction, not its caption: the row "I" belongs to the item captioned
    // "I&nstallation".
    const char *item; // the menu item that shows it
    const char *className;
    const char *caption;
    const char *button;
    // Base name of the resource: "author" is read from :/content/info/author.txt.
    const char *text; // its built-in text
    // True expects a QLineEdit, false an editable multi-line QPlainTextEdit.
    bool singleLine;
    const char *firstFocus;
    QSize client;
};

// className has to be unique, because it names the test's data row and is the key by which
// existing() finds the form.
const InformationWindow windows[] = {
    {"Author", "Form2", "Author info", "close author info", "author", false, "Text1", {312, 213}},
    {"Copyright",
     "Form3",
     "Form3",
     "close copyright info",
     "copyright",
     false,
     "Text1",
     {312, 349}},
    {"AboutThisReadMe", "Form4", "About", "close", "about", true, "Command1", {312, 213}},
    {"I", "Form5", "Form5", "close", "installation", false, "Text1", {312, 213}},
    {"branny", "Form6", "Form6", "close", "brannoc", false, "Command1", {312, 213}},
    {"sorrow", "Form7", "Form7", "close", "sorry", false, "Command1", {312, 213}},
    {"www", "Form8", "Form8", "close", "why", false, "Command1", {312, 213}},
};

} // namespace

class InformationWindowsTest : public ProgramTest {
    Q_OBJECT

    QAction *item(const QString &name) const
    {
        // Looking up by object name keeps the tests independent of captions, with their mnemonics
        // and the trailing space in "Wh&y ".
        return qobject_cast<QAction *>(program.form1->object(name));
    }
    // Every information window that exists, by class name.
    QList<forms::Form *> existing(const QString &className) const
    {
        QList<forms::Form *> found;
        // topLevelWidgets() lists hidden windows too, so a form that was closed but still exists
        // is found.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<forms::Form *>(window);
                form && form->objectName() == className)
                found << form;
        }
        return found;
    }
    // Returns null both when no form of that class exists and when there are several, so checking
    // the result for null also rules out duplicates.
    forms::Form *choose(const QString &itemName, const QString &className)
    {
        // trigger() runs the connected handlers before it returns, so the search below needs no
        // waiting.
        item(itemName)->trigger();
        const QList<forms::Form *> found = existing(className);
        return found.size() == 1 ? found.first() : nullptr;
    }
    static QByteArray textOf(QWidget *box)
    {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            return line->text().toLatin1();
        // toRawText() keeps the paragraph separators that asBuiltInBytes() turns into CR LF;
        // toPlainText() would give plain line feeds and replace no-break spaces, and the bytes
        // would no longer match.
        return asBuiltInBytes(qobject_cast<QPlainTextEdit *>(box)->document()->toRawText());
    }
    void clickClose(forms::Form *window)
    {
        QTest::mouseClick(qobject_cast<QPushButton *>(window->control(u"Command1")),
                          Qt::LeftButton);
    }

private Q_SLOTS:
    void menuBarIsAsDesigned()
    {
        const QList<std::pair<QString, QStringList>> expected{
            {u"&Info"_qs, {u"&Author"_qs, u"&Copyright"_qs, u"I&nstallation"_qs, u"Wh&y "_qs}},
            {u"&Credits"_qs, {u"&Sorry"_qs, u"&Brannoc"_qs}},
            {u"&Help"_qs, {u"AboutThis&ReadMe"_qs}},
        };
        const QList<QAction *> menus = program.form1->menuBar()->actions();
        // A failed QCOMPARE leaves the function, so expected[m] stays in range in the loop.
        QCOMPARE(menus.size(), expected.size());
        for (qsizetype m = 0; m < menus.size(); ++m) {
            QCOMPARE(menus[m]->text(), expected[m].first);
            QStringList items;
            for (QAction *action : menus[m]->menu()->actions()) {
                QVERIFY(!action->isSeparator() && !action->isCheckable() && action->isEnabled());
                QVERIFY(action->shortcut().isEmpty());
                QVERIFY(!action->menu()); // one level of drop-downs
                items << action->text();
            }
            QCOMPARE(items, expected[m].second);
        }
    }

    void itemShowsItsWindow_data()
    {
        // The row index is the whole test datum; the test reads everything else from the table.
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(windows)); ++row)
            QTest::addRow("%s", windows[row].className) << row;
    }
    void itemShowsItsWindow()
    {
        QFETCH(int, row);
        const InformationWindow &expected = windows[row];
        const QString className = QString::fromLatin1(expected.className);
        // The search covers the whole application, so this also fails if a window from the
        // previous test function outlived cleanup().
        for (const InformationWindow &w : windows) // none exists before its first choice
            QVERIFY(existing(QString::fromLatin1(w.className)).isEmpty());

        forms::Form *window = choose(QString::fromLatin1(expected.item), className);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(program.runtime->slot(window->design()), window);
        QCOMPARE(window->windowTitle(), QString::fromLatin1(expected.caption));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window->clientArea()->size(), expected.client);
        // Equal minimum and maximum sizes mean that the window cannot be resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!window->menuBar());
        QCOMPARE(qobject_cast<QPushButton *>(window->control(u"Command1"))->text(),
                 QString::fromLatin1(expected.button));
        QWidget *text = window->control(u"Text1");
        QCOMPARE(textOf(text),
                 builtIn(u":/content/info/%1.txt"_qs.arg(QLatin1StringView(expected.text))));
        if (expected.singleLine) {
            QVERIFY(qobject_cast<QLineEdit *>(text));
        } else {
            auto *box = qobject_cast<QPlainTextEdit *>(text);
            QVERIFY(box && !box->isReadOnly());
            QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        }
        // focusWidget() tells which child holds the focus within this window, even while the
        // window is not the active one, so no wait for activation is needed.
        QCOMPARE(window->focusWidget(), window->control(QString::fromLatin1(expected.firstFocus)));
        QVERIFY(program.form1->isVisible()); // modeless: the main window stays
        QVERIFY(program.errors.isEmpty());
    }

    void choosingAgainCreatesNothing()
    {
        forms::Form *first = choose(u"Copyright"_qs, u"Form3"_qs);
        QVERIFY(first && first->isVisible());
        // The same pointer proves reuse, and since choose() gives null for two forms, it also
        // proves that no second Form3 was made.
        QCOMPARE(choose(u"Copyright"_qs, u"Form3"_qs), first);
        QVERIFY(first->isVisible());
    }

    void closedWindowComesBackAsItWas()
    {
        forms::Form *window = choose(u"I"_qs, u"Form5"_qs);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *text = qobject_cast<QPlainTextEdit *>(window->control(u"Text1"));
        text->setFocus();
        QTest::keyClicks(text, u"typed"_qs);
        const QString edited = text->toPlainText();
        // Position and text are both taken before closing, to be compared once the item is chosen
        // again.
        const QPoint place = window->pos();
        clickClose(window);
        QVERIFY(!window->isVisible());
        QVERIFY(program.form1->isVisible());
        // Hiding does not empty the slot; that is why the next choice finds this form instead of
        // creating one.
        QCOMPARE(program.runtime->slot(window->design()), window);
        QCOMPARE(choose(u"I"_qs, u"Form5"_qs), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), place);
        QCOMPARE(text->toPlainText(), edited);
    }

    void windowsAreIndependent()
    {
        forms::Form *author = choose(u"Author"_qs, u"Form2"_qs);
        forms::Form *copyright = choose(u"Copyright"_qs, u"Form3"_qs);
        QVERIFY(author->isVisible() && copyright->isVisible());
        clickClose(author);
        QVERIFY(!author->isVisible() && copyright->isVisible());
        clickClose(copyright);
        // Closing the last information window must not count as leaving the program; that takes
        // the main window's own button.
        QVERIFY(!program.runtime->hasEnded()); // all hidden, the program goes on
        QVERIFY(program.form1->isVisible());
    }

    void keyboardReachesEveryItem_data()
    {
        // Keys travel as int and are cast back to Qt::Key in the test.
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<int>("itemKey");
        QTest::addColumn<QString>("className");
        QTest::newRow("Alt+I N") << int(Qt::Key_I) << int(Qt::Key_N) << u"Form5"_qs;
        QTest::newRow("Alt+H R") << int(Qt::Key_H) << int(Qt::Key_R) << u"Form4"_qs;
        QTest::newRow("Alt+I A") << int(Qt::Key_I) << int(Qt::Key_A) << u"Form2"_qs;
        QTest::newRow("Alt+I C") << int(Qt::Key_I) << int(Qt::Key_C) << u"Form3"_qs;
        QTest::newRow("Alt+I Y") << int(Qt::Key_I) << int(Qt::Key_Y) << u"Form8"_qs;
        QTest::newRow("Alt+C S") << int(Qt::Key_C) << int(Qt::Key_S) << u"Form7"_qs;
        QTest::newRow("Alt+C B") << int(Qt::Key_C) << int(Qt::Key_B) << u"Form6"_qs;
    }
    void keyboardReachesEveryItem()
    {
        QFETCH(int, menuKey);
        QFETCH(int, itemKey);
        QFETCH(QString, className);
        // Qt matches Alt mnemonics against the active window, so a key sent earlier could be lost.
        QVERIFY(QTest::qWaitForWindowActive(program.form1));
        QTest::keyClick(program.form1, Qt::Key(menuKey), Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The key goes to the open drop-down, which matches it against the underlined letter: N
        // picks "I&nstallation" and so Form5, although the caption starts with I.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(itemKey));
        // The item was reached by key, so the window is looked up with existing(); choose() would
        // trigger the action a second time.
        const QList<forms::Form *> shown = existing(className);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first()->isVisible());
    }

    void aMenuAloneShowsNothing()
    {
        QVERIFY(QTest::qWaitForWindowActive(program.form1));
        for (int key : {Qt::Key_I, Qt::Key_C, Qt::Key_H}) {
            QTest::keyClick(program.form1, Qt::Key(key), Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            // One Escape goes to the drop-down and one to the window beneath it, so that the next
            // Alt combination starts with the menu closed.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTest::keyClick(program.form1, Qt::Key_Escape);
        }
        for (const InformationWindow &w : windows)
            QVERIFY(existing(QString::fromLatin1(w.className)).isEmpty());
    }

    void failedPutRaisesAndKeepsTheSlot_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("menu item") << false;
        QTest::newRow("close button") << true;
    }
    void failedPutRaisesAndKeepsTheSlot()
    {
        QFETCH(bool, closing);
        forms::Form *window = nullptr;
        // The window to be closed must be shown before the hook is set, or its showing would be
        // refused instead of its hiding.
        if (closing)
            window = choose(u"sorrow"_qs, u"Form7"_qs);
        // Returning false refuses a put. An empty object name stands for the form itself, so puts
        // on the controls of Form7 and on other forms still go through.
        program.runtime->setPutHook([](const forms::Form &form, QStringView object, bool) {
            return !(form.objectName() == u"Form7" && object.isEmpty());
        });
        if (closing)
            clickClose(window);
        else
            window = choose(u"sorrow"_qs, u"Form7"_qs);
        // Even when showing is refused the form has been created, and choose() finds it although
        // it is hidden.
        QVERIFY(window);
        // With closing true the hide was refused and the window is still visible; with false the
        // show was refused and it is still hidden.
        QCOMPARE(window->isVisible(), closing); // the refused put changed nothing
        QCOMPARE(program.runtime->slot(window->design()), window);
        QCOMPARE(program.errors.size(), 1);
        // An error on the form itself carries the bare form name, without a control name after a
        // dot.
        QCOMPARE(program.errors[0].object, u"Form7"_qs);
        QCOMPARE(program.errors[0].interface, u"Form"_qs);
    }

    void exitEndsWithWindowsShownAndHidden()
    {
        // One window is left open and one closed, so that ending is tried with both states
        // present.
        forms::Form *shown = choose(u"www"_qs, u"Form8"_qs);
        forms::Form *hidden = choose(u"branny"_qs, u"Form6"_qs);
        clickClose(hidden);
        QTest::mouseClick(program.control<QPushButton>(u"Command1"), Qt::LeftButton);
        QVERIFY(program.runtime->hasEnded());
        // The forms are read after the end, so they must live on until cleanup() resets the
        // runtime.
        QVERIFY(!shown->isVisible() && !hidden->isVisible() && !program.form1->isVisible());
    }
};

QTEST_MAIN(InformationWindowsTest)
#include "tst_informationwindows.moc"
