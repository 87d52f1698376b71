// Random use against a reference model: a long seeded sequence of what a user does (choose a map,
// choose a menu item through its drop-down by mouse or keyboard, close an information window by its
// button, type into a text box that is shown), each followed by a comparison of the program with a
// small model of what must be visible, which windows exist and what every text box holds.
//
// VIEWER_MODEL_SEED replays a sequence; VIEWER_MODEL_ACTIONS sets its length (5000).

#include "fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

#include <array>
#include <deque>
#include <optional>

namespace {

constexpr int mapEntries = 9;

// The option button of map entry 1 … 9, top to bottom of the list.
const std::array<QStringView, mapEntries> entryButtons{u"Option1", u"Option2", u"Option3",
                                                       u"Option4", u"Option5", u"Option7",
                                                       u"Option6", u"Option8", u"Option9"};

struct InformationWindow {
    QStringView item; // the menu item that shows it
    QStringView className;
    Qt::Key menuKey, itemKey; // the menu path from the keyboard, after Alt
    QStringView text;         // its built-in text
    bool singleLine;
};

const std::array<InformationWindow, 7> informationWindows{{
    {u"Author", u"Form2", Qt::Key_I, Qt::Key_A, u"author", false},
    {u"Copyright", u"Form3", Qt::Key_I, Qt::Key_C, u"copyright", false},
    {u"AboutThisReadMe", u"Form4", Qt::Key_H, Qt::Key_R, u"about", true},
    {u"I", u"Form5", Qt::Key_I, Qt::Key_N, u"installation", false},
    {u"branny", u"Form6", Qt::Key_C, Qt::Key_B, u"brannoc", false},
    {u"sorrow", u"Form7", Qt::Key_C, Qt::Key_S, u"sorry", false},
    {u"www", u"Form8", Qt::Key_I, Qt::Key_Y, u"why", false},
}};

// What a text box must hold, as its document's raw text (a block break is U+2029), and where
// its cursor stands.
struct BoxModel {
    QString text;
    qsizetype cursor = 0;
    bool singleLine = false;
};

BoxModel initialBox(const QString &resource, bool singleLine)
{
    QString text = QString::fromLatin1(builtIn(resource));
    if (!singleLine)
        text.replace(u"\r\n"_qs, QString(QChar::ParagraphSeparator));
    return {text, 0, singleLine};
}

// What must be true of the program after each action.
struct Model {
    int chosen = 0; // the map entry shown, 0 for none
    std::array<bool, 7> exists{};
    std::array<bool, 7> shown{};
    std::array<BoxModel, mapEntries> notes;
    std::array<BoxModel, 7> informationText;

    Model()
    {
        for (int k = 0; k < mapEntries; ++k)
            notes[std::size_t(k)] = initialBox(u":/content/notes/map%1.txt"_qs.arg(k + 1), false);
        for (std::size_t w = 0; w < informationWindows.size(); ++w) {
            const InformationWindow &window = informationWindows[w];
            informationText[w] =
                initialBox(u":/content/info/%1.txt"_qs.arg(window.text), window.singleLine);
        }
    }
};

QString describe(QStringView text)
{
    QString shown = text.toString();
    shown.replace(QChar::ParagraphSeparator, u"⏎"_qs);
    return shown.size() > 60 ? shown.left(28) + u"…"_qs + shown.right(28) : shown;
}

// The offscreen platform says, for every drop-down and window it shows, what it cannot do for
// it; thousands of times in this test.
QtMessageHandler toolkitHandler = nullptr;
void withoutPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(u"This plugin does not support "))
        return;
    toolkitHandler(type, context, text);
}

} // namespace

class ModelTest : public QObject {
    Q_OBJECT

    Program program;
    Model model;
    std::array<QPointer<forms::Form>, 7> instances; // the single instance of each, once made
    QRandomGenerator random;
    std::deque<QString> recent; // the last actions, for the failure message
    QString lastKind;           // of the last action
    QMap<QString, int> done;    // how many of each kind

    int below(int bound) { return int(random.bounded(quint32(bound))); }

    forms::Form *existing(std::size_t w, int *count) const
    {
        forms::Form *found = nullptr;
        *count = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<forms::Form *>(window);
            if (form && form->objectName() == informationWindows[w].className) {
                found = form;
                ++*count;
            }
        }
        return found;
    }

    // The actions. Each returns what it did, for the log.

    QString chooseMap()
    {
        const int entry = below(mapEntries) + 1;
        auto *button = program.control<QRadioButton>(entryButtons[std::size_t(entry - 1)]);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
        model.chosen = entry;
        lastKind = u"map choices"_qs;
        return u"choose map entry %1"_qs.arg(entry);
    }

    QString chooseItem()
    {
        const auto w = std::size_t(below(int(informationWindows.size())));
        const InformationWindow &window = informationWindows[w];
        QString how;
        if (below(2) == 0) {
            // The keyboard path: the main window has the focus, Alt and the menu's key open the
            // drop-down, the item's key chooses it.
            program.form1->activateWindow();
            if (!QTest::qWaitForWindowActive(program.form1))
                return u"!the main window does not become active"_qs;
            QTest::keyClick(program.form1, window.menuKey, Qt::AltModifier);
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
                return u"!no drop-down opens for the menu key"_qs;
            QTest::keyClick(QApplication::activePopupWidget(), window.itemKey);
            how = u"by keyboard"_qs;
            lastKind = u"menu items by keyboard"_qs;
        } else {
            // The mouse path: a click on the menu's title opens its drop-down, a click on the
            // item chooses it.
            auto *item = qobject_cast<QAction *>(program.form1->object(window.item));
            QMenuBar *bar = program.form1->menuBar();
            const QList<QAction *> menus = bar->actions();
            const auto menu = std::ranges::find_if(
                menus, [item](QAction *m) { return m->menu()->actions().contains(item); });
            if (menu == menus.end())
                return u"!the item is in no menu"_qs;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(*menu).center());
            auto *dropDown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!dropDown)
                return u"!no drop-down opens for a click on the menu"_qs;
            QTest::mouseClick(dropDown, Qt::LeftButton, {},
                              dropDown->actionGeometry(item).center());
            how = u"by mouse"_qs;
            lastKind = u"menu items by mouse"_qs;
        }
        model.exists[w] = true;
        model.shown[w] = true;
        return u"choose menu item %1 %2"_qs.arg(window.item, how);
    }

    QString closeWindow(std::size_t w)
    {
        auto *button = qobject_cast<QPushButton *>(instances[w]->control(u"Command1"));
        QTest::mouseClick(button, Qt::LeftButton);
        model.shown[w] = false;
        lastKind = u"closings"_qs;
        return u"close %1 by its button"_qs.arg(informationWindows[w].className);
    }

    // Types at the cursor, after an optional jump to the start or the end.
    QString type(QWidget *box, BoxModel &expected, const QString &name)
    {
        QString did = u"type into "_qs + name + u": "_qs;
        lastKind = u"typings"_qs;
        if (below(2) == 0) {
            box->setFocus(Qt::MouseFocusReason);
        } else {
            const bool toEnd = below(2) == 0;
            const Qt::KeyboardModifiers modifiers =
                expected.singleLine ? Qt::NoModifier : Qt::ControlModifier;
            box->setFocus(Qt::TabFocusReason);
            if (auto *line = qobject_cast<QLineEdit *>(box))
                line->deselect(); // a line edit takes the focus by Tab with all its text selected
            QTest::keyClick(box, toEnd ? Qt::Key_End : Qt::Key_Home, modifiers);
            expected.cursor = toEnd ? expected.text.size() : 0;
            did += toEnd ? u"[end] "_qs : u"[start] "_qs;
        }
        static const QString printable =
            u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?-+=()/'\""_qs;
        const int keys = 1 + below(8);
        for (int i = 0; i < keys; ++i) {
            const int kind = below(10);
            if (kind == 0) {
                QTest::keyClick(box, Qt::Key_Backspace);
                if (expected.cursor > 0) {
                    expected.text.remove(--expected.cursor, 1);
                }
                did += u"[backspace]"_qs;
            } else if (kind == 1) {
                QTest::keyClick(box, Qt::Key_Return);
                if (!expected.singleLine) // a line edit has no second line to break into
                    expected.text.insert(expected.cursor++, QChar::ParagraphSeparator);
                did += u"[enter]"_qs;
            } else {
                const QChar c = printable.at(below(int(printable.size())));
                QTest::keyClicks(box, QString(c));
                expected.text.insert(expected.cursor++, c);
                did += c;
            }
        }
        return did;
    }

    QString typeSomewhere()
    {
        struct Target {
            QWidget *box;
            BoxModel *expected;
            QString name;
        };
        QList<Target> targets;
        if (model.chosen) {
            const QString name = u"Text%1"_qs.arg(model.chosen);
            targets << Target{program.control(name), &model.notes[std::size_t(model.chosen - 1)],
                              u"Form1."_qs + name};
        }
        for (std::size_t w = 0; w < informationWindows.size(); ++w) {
            if (model.shown[w])
                targets << Target{instances[w]->control(u"Text1"), &model.informationText[w],
                                  informationWindows[w].className.toString() + u".Text1"_qs};
        }
        if (targets.isEmpty())
            return {};
        const Target &target = targets.at(below(int(targets.size())));
        return type(target.box, *target.expected, target.name);
    }

    // One random action that the program's state allows; none when the chosen kind does not.
    QString act()
    {
        switch (below(8)) {
        case 0:
        case 1:
        case 2:
            return chooseMap();
        case 3:
        case 4:
            return chooseItem();
        case 5: {
            QList<std::size_t> shown;
            for (std::size_t w = 0; w < informationWindows.size(); ++w) {
                if (model.shown[w])
                    shown << w;
            }
            return shown.isEmpty() ? QString() : closeWindow(shown.at(below(int(shown.size()))));
        }
        default:
            return typeSomewhere();
        }
    }

    static QString textOf(QWidget *box)
    {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            return line->text();
        if (auto *edit = qobject_cast<QPlainTextEdit *>(box))
            return edit->document()->toRawText();
        return u"(not a text box)"_qs;
    }

    static void compareBox(QStringList &differences, const QString &name, QWidget *box,
                           const BoxModel &expected)
    {
        const QString text = textOf(box);
        if (text != expected.text) {
            differences << u"%1 holds \"%2\", the model \"%3\""_qs.arg(name, describe(text),
                                                                       describe(expected.text));
        }
    }

    // Everything in which the program differs from the model.
    QStringList differences()
    {
        QStringList found;
        if (program.runtime->hasEnded())
            found << u"the program has ended"_qs;
        if (!program.form1->isVisible())
            found << u"the main window is not shown"_qs;
        for (const forms::RuntimeError &error : std::as_const(program.errors))
            found << u"raised: "_qs + error.message();
        for (int k = 1; k <= mapEntries; ++k) {
            const bool expected = model.chosen == k;
            for (const QString &panel : {u"Picture%1"_qs.arg(k), u"Text%1"_qs.arg(k)}) {
                if (program.control(panel)->isVisible() != expected)
                    found << panel + (expected ? u" is hidden"_qs : u" is shown"_qs);
            }
            const bool checked =
                program.control<QRadioButton>(entryButtons[std::size_t(k - 1)])->isChecked();
            if (checked != expected)
                found << u"the option button of entry %1 is %2"_qs.arg(k).arg(
                    checked ? u"chosen"_qs : u"not chosen"_qs);
            compareBox(found, u"Form1.Text%1"_qs.arg(k), program.control(u"Text%1"_qs.arg(k)),
                       model.notes[std::size_t(k - 1)]);
        }
        for (std::size_t w = 0; w < informationWindows.size(); ++w) {
            const QString className = informationWindows[w].className.toString();
            int count = 0;
            forms::Form *form = existing(w, &count);
            if (count != (model.exists[w] ? 1 : 0)) {
                found << u"%1 instances of %2 exist"_qs.arg(count).arg(className);
                continue;
            }
            if (!form)
                continue;
            if (!instances[w])
                instances[w] = form;
            else if (instances[w] != form)
                found << className + u" is another instance than before"_qs;
            if (form->isVisible() != model.shown[w])
                found << className + (model.shown[w] ? u" is hidden"_qs : u" is shown"_qs);
            compareBox(found, className + u".Text1"_qs, form->control(u"Text1"),
                       model.informationText[w]);
        }
        return found;
    }

    QString failure(quint32 seed, int step, int actions, const QStringList &found) const
    {
        QString message =
            u"after action %1 of %2, seed %3 (replay with VIEWER_MODEL_SEED=%3):\n"_qs.arg(step)
                .arg(actions)
                .arg(seed);
        message += u"  differs: "_qs + found.join(u"\n           "_qs) + u'\n';
        message += u"  last actions:\n"_qs;
        for (const QString &action : recent)
            message += u"    "_qs + action + u'\n';
        return message;
    }

private Q_SLOTS:
    void initTestCase()
    {
        forms::applyLook();
        toolkitHandler = qInstallMessageHandler(withoutPlatformNotices);
    }
    void init()
    {
        program.start();
        QVERIFY(QTest::qWaitForWindowExposed(program.form1));
    }
    void cleanup() { program.stop(); }

    void randomUseKeepsToTheModel()
    {
        bool seedGiven = false;
        const quint32 seed = quint32(qEnvironmentVariableIntValue("VIEWER_MODEL_SEED", &seedGiven));
        const quint32 used = seedGiven ? seed : QRandomGenerator::system()->generate();
        bool lengthGiven = false;
        const int length = qEnvironmentVariableIntValue("VIEWER_MODEL_ACTIONS", &lengthGiven);
        const int actions = lengthGiven && length > 0 ? length : 5000;
        random.seed(used);
        qInfo("seed %u, %d actions", used, actions);

        QStringList found = differences();
        QVERIFY2(found.isEmpty(), qPrintable(failure(used, 0, actions, found)));
        for (int step = 1; step <= actions;) {
            const QString action = act();
            if (action.isEmpty())
                continue; // nothing of that kind to do now
            recent.push_back(action);
            if (recent.size() > 12)
                recent.pop_front();
            QVERIFY2(!action.startsWith(u'!'), qPrintable(failure(used, step, actions, {action})));
            found = differences();
            QVERIFY2(found.isEmpty(), qPrintable(failure(used, step, actions, found)));
            ++done[lastKind];
            ++step;
        }
        QStringList kinds;
        for (auto kind = done.cbegin(); kind != done.cend(); ++kind)
            kinds << u"%1 × %2"_qs.arg(kind.value()).arg(kind.key());
        qInfo("%s", qPrintable(kinds.join(u", "_qs)));

        // Exit ends it with every window, shown or hidden.
        QTest::mouseClick(program.control<QPushButton>(u"Command1"), Qt::LeftButton);
        QVERIFY(program.runtime->hasEnded());
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
};

QTEST_MAIN(ModelTest)
#include "tst_model.moc"
