// The main window as a user meets it: the map list, the panels of the chosen map, "exit".

#include "fixture.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

using Put = std::pair<QString, bool>;

namespace {

// The option button of map entry 1 … 9, top to bottom of the list.
const QStringList entryButtons{u"Option1"_qs, u"Option2"_qs, u"Option3"_qs,
                               u"Option4"_qs, u"Option5"_qs, u"Option7"_qs,
                               u"Option6"_qs, u"Option8"_qs, u"Option9"_qs};

// Panels are numbered by entry, unlike the option buttons: entry 6 has Picture6 and Text6, but its
// button is Option7.
QStringList panelsOf(int entry)
{
    return {u"Picture%1"_qs.arg(entry), u"Text%1"_qs.arg(entry)};
}

} // namespace

// Drives the main window with real clicks and keys and compares what is visible with the chosen
// entry. Some tests also set a put hook, which sees each change of a control's visibility before
// it takes effect and may refuse it; that is how the order of the changes and the stop after a
// failure are observed. Choosing an entry makes 18 puts: nine pictures, the entry's own notes,
// then the eight other notes.
class MainWindowTest : public ProgramTest {
    Q_OBJECT

    void choose(QStringView option)
    {
        auto *button = program.control<QRadioButton>(option);
        QVERIFY(button);
        // Clicks near the left edge, on the indicator, at half height. The centre of a wide option
        // button can lie beyond its caption, where the style need not accept a click.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    }
    // Entries count from 1 and the list from 0: entry 6 reads index 5, which is Option7.
    void chooseEntry(int entry) { choose(entryButtons.at(entry - 1)); }

    QStringList visiblePanels() const
    {
        QStringList shown;
        for (int k = 1; k <= 9; ++k) {
            for (const QString &panel : panelsOf(k)) {
                // isVisible() also requires the parents to be visible, so this gives panels only
                // while the main window is shown.
                if (program.control(panel)->isVisible())
                    shown << panel;
            }
        }
        // Expected lists go through sorted() as well, so comparisons do not depend on the order of
        // collection.
        shown.sort();
        return shown;
    }

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

private Q_SLOTS:
    void startsWithNoMapShown()
    {
        QVERIFY(visiblePanels().isEmpty());
        for (const QString &name : entryButtons)
            QVERIFY(!program.control<QRadioButton>(name)->isChecked());
        QCOMPARE(program.form1->windowTitle(), u"Brek_VELTRAN_ReadMeFile"_qs);
        QVERIFY(program.form1->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(program.form1->clientArea()->size(), QSize(627, 439));
        QVERIFY(program.form1->menuBar());
        QCOMPARE(program.form1->minimumSize(), program.form1->maximumSize()); // not resizable
        // Option2 holds the focus although no option is checked: focus alone must not choose a
        // map.
        QCOMPARE(program.form1->focusWidget(), program.control(u"Option2"));
    }

    void eachButtonShowsItsEntry_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("entry");
        for (int entry = 1; entry <= 9; ++entry) {
            const QString &option = entryButtons.at(entry - 1);
            // The row is named after the button, so entry 6 appears as "Option7" and entry 7 as
            // "Option6".
            QTest::addRow("%s", qPrintable(option)) << option << entry;
        }
    }
    void eachButtonShowsItsEntry()
    {
        QFETCH(QString, option);
        QFETCH(int, entry);
        choose(option);
        QCOMPARE(visiblePanels(), sorted(panelsOf(entry)));
        QVERIFY(program.control<QRadioButton>(option)->isChecked());
        QVERIFY(program.errors.isEmpty());
    }

    void aSequenceOfChoicesShowsTheLastOnly()
    {
        // Covers going forward, returning to an earlier entry (6, 2, 6) and clicking the entry
        // already chosen (9, 9), which must stay shown.
        for (int entry : {3, 6, 2, 6, 9, 9}) {
            chooseEntry(entry);
            QCOMPARE(visiblePanels(), sorted(panelsOf(entry)));
            int checked = 0;
            for (const QString &name : entryButtons)
                checked += program.control<QRadioButton>(name)->isChecked();
            QCOMPARE(checked, 1);
        }
    }

    void showingAnEntryPutsInItsOrder()
    {
        QList<Put> puts;
        // Set after loading, so the puts made by Load are not in the list; returning true lets
        // each put take effect.
        program.runtime->setPutHook([&](const forms::Form &, QStringView object, bool visible) {
            puts << Put{object.toString(), visible};
            return true;
        });
        chooseEntry(3);
        QList<Put> expected;
        // All nine pictures are put in number order, with true for Picture3 alone; the notes of
        // entry 3 follow as the tenth put.
        for (int k = 1; k <= 9; ++k)
            expected << Put{u"Picture%1"_qs.arg(k), k == 3};
        expected << Put{u"Text3"_qs, true};
        QCOMPARE(puts.mid(0, 10), expected);
        // The other eight notes are sorted before comparing, so this test leaves their order open;
        // failedPutStopsTheHandler pins the first and the last of them.
        QList<Put> hidden = puts.mid(10);
        std::ranges::sort(hidden);
        QCOMPARE(hidden, (QList<Put>{{u"Text1"_qs, false},
                                     {u"Text2"_qs, false},
                                     {u"Text4"_qs, false},
                                     {u"Text5"_qs, false},
                                     {u"Text6"_qs, false},
                                     {u"Text7"_qs, false},
                                     {u"Text8"_qs, false},
                                     {u"Text9"_qs, false}}));
    }

    void failedPutStopsTheHandler_data()
    {
        QTest::addColumn<QString>("handler"); // "Load" or the option button clicked
        QTest::addColumn<int>("failingPut");  // 1-based
        QTest::addColumn<QString>("panel");
        // Load puts just the nine pictures, so its last position is 9, while an option button's
        // handler goes on to 18.
        QTest::newRow("Load, first") << u"Load"_qs << 1 << u"Picture1"_qs;
        QTest::newRow("Load, fifth") << u"Load"_qs << 5 << u"Picture5"_qs;
        QTest::newRow("Load, last") << u"Load"_qs << 9 << u"Picture9"_qs;
        QTest::newRow("Option3, first") << u"Option3"_qs << 1 << u"Picture1"_qs;
        QTest::newRow("Option3, its screenshot") << u"Option3"_qs << 3 << u"Picture3"_qs;
        QTest::newRow("Option3, last screenshot") << u"Option3"_qs << 9 << u"Picture9"_qs;
        QTest::newRow("Option3, its notes") << u"Option3"_qs << 10 << u"Text3"_qs;
        QTest::newRow("Option3, first other notes") << u"Option3"_qs << 11 << u"Text1"_qs;
        QTest::newRow("Option3, last") << u"Option3"_qs << 18 << u"Text9"_qs;
        // Option7 shows entry 6, so its own picture is the sixth put.
        QTest::newRow("Option7, its screenshot") << u"Option7"_qs << 6 << u"Picture6"_qs;
    }
    void failedPutStopsTheHandler()
    {
        QFETCH(QString, handler);
        QFETCH(int, failingPut);
        QFETCH(QString, panel);
        QList<Put> puts;
        auto failAtPosition = [&](const forms::Form &, QStringView object, bool visible) {
            // The put is recorded before the decision, so the refused one is in the list too: with
            // failingPut 3, two puts succeed and the third is recorded and refused.
            puts << Put{object.toString(), visible};
            return puts.size() != failingPut;
        };
        if (handler == u"Load") {
            // Load runs inside start(), so the hook has to be passed in there; the program that
            // init() started is stopped first.
            program.stop();
            program.start(failAtPosition);
        } else {
            // Done before the hook is set, so that these puts do not shift the counted positions.
            chooseEntry(5); // something shown beforehand, so that hiding is a change
            program.runtime->setPutHook(failAtPosition);
            choose(handler);
        }
        // The hook would accept later puts, so a handler that carried on after the failure would
        // make the list longer than failingPut.
        QCOMPARE(puts.size(), failingPut); // no put after the failed one
        QCOMPARE(puts.last().first, panel);
        // The bound leaves out the last put, which was refused. isHidden() reads the control's own
        // state, so the check works even if a failed Load left the form itself unshown.
        for (qsizetype i = 0; i + 1 < puts.size(); ++i) // the earlier ones stay in force
            QCOMPARE(program.control(puts[i].first)->isHidden(), !puts[i].second);
        QCOMPARE(program.errors.size(), 1);
        QCOMPARE(program.errors[0].object, u"Form1."_qs + panel);
        QCOMPARE(program.errors[0].operation, u"Visible"_qs);
        QCOMPARE(program.errors[0].interface,
                 panel.startsWith(u"Picture") ? u"PictureBox"_qs : u"TextBox"_qs);
    }

    void enterAndEscapeDoNotEnd_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        // Two focus places times three keys give six rows; Enter is the keypad key and Return the
        // main one.
        for (const QString &focus : {u"Option2"_qs, u"Text2"_qs}) {
            for (const auto &[name, key] :
                 {std::pair{"Enter", Qt::Key_Enter}, std::pair{"Return", Qt::Key_Return},
                  std::pair{"Escape", Qt::Key_Escape}})
                QTest::addRow("%s, %s", qPrintable(focus), name) << focus << int(key);
        }
    }
    void enterAndEscapeDoNotEnd()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        // Entry 2 makes Text2 visible, without which it could not take the focus.
        chooseEntry(2);
        QWidget *target = program.control(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(!program.runtime->hasEnded());
        QVERIFY(program.form1->isVisible());
    }

    void exitEndsAtOnce()
    {
        auto *exit = program.control<QPushButton>(u"Command1");
        QCOMPARE(exit->text(), u"exit"_qs);
        // In a dialog, Qt lets Enter press a default or auto-default button, so neither property
        // may be set here.
        QVERIFY(!exit->isDefault() && !exit->autoDefault());
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(program.runtime->hasEnded());
        QVERIFY(!program.form1->isVisible());
        QVERIFY(program.errors.isEmpty());
    }

    // What a caption needs is its text and, on an option button, the indicator: the style's
    // size hints add room for a focus frame that the designs never had.
    void captionsFitTheirDesign()
    {
        for (const forms::ControlDesign &row : program.form1->design().controls) {
            // The cast gives null for pictures and text boxes, which are skipped; push buttons and
            // option buttons both pass.
            auto *button = program.control<QAbstractButton>(row.name);
            if (!button)
                continue;
            QCOMPARE(button->size(),
                     QSize(forms::toPixels(row.width), forms::toPixels(row.height)));
            const bool option = row.kind == forms::ControlClass::OptionButton;
            QStyleOptionButton style;
            // initFrom() copies the widget's rectangle, state and font metrics, but not the
            // caption, which is set separately.
            style.initFrom(button);
            style.text = button->text();
            const QRect contents = button->style()->subElementRect(
                option ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &style,
                button);
            // TextShowMnemonic keeps an "&" from being measured as a character. Left alignment is
            // enough for both kinds, since a caption that is too wide sticks out of the contents
            // rectangle either way.
            const QRect text = button->fontMetrics().boundingRect(
                contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button->text());
            QVERIFY2(button->rect().contains(contents) && contents.contains(text),
                     qPrintable(row.name.toString()));
            if (option) {
                // The indicator lies outside the contents rectangle, so it needs a check of its
                // own.
                QVERIFY(button->rect().contains(button->style()->subElementRect(
                    QStyle::SE_RadioButtonIndicator, &style, button)));
            }
        }
    }

    void tabOrderFollowsTheDesign()
    {
        QList<const forms::ControlDesign *> rows;
        for (const forms::ControlDesign &row : program.form1->design().controls)
            rows << &row;
        // Sorts the pointers by the tabIndex they lead to; the empty braces select the default
        // ascending comparison.
        std::ranges::sort(rows, {}, &forms::ControlDesign::tabIndex);
        QStringList expected;
        for (const auto *row : rows)
            expected << row->name.toString();

        QStringList chain;
        QWidget *first = program.control(expected.first());
        QWidget *widget = first;
        do {
            // Qt's focus chain also runs through the window and the inner widgets of text boxes,
            // so names without a design row are left out.
            if (program.form1->controlDesign(widget->objectName()))
                chain << widget->objectName();
            // The chain is a ring, so following it from the first control leads back there and
            // ends the loop.
            widget = widget->nextInFocusChain();
        } while (widget != first);
        QCOMPARE(chain, expected);
    }

    void panelsHoldTheirContent_data()
    {
        QTest::addColumn<int>("entry");
        for (int entry = 1; entry <= 9; ++entry)
            QTest::addRow("entry %d", entry) << entry;
    }
    void panelsHoldTheirContent()
    {
        QFETCH(int, entry);
        chooseEntry(entry);
        auto *notes = program.control<QPlainTextEdit>(u"Text%1"_qs.arg(entry));
        QCOMPARE(asBuiltInBytes(notes->document()->toRawText()),
                 builtIn(u":/content/notes/map%1.txt"_qs.arg(entry)));
        // The notes end at y = 16 + 196 = 212, which leaves 12 pixels above the screenshot at 224.
        QCOMPARE(notes->geometry(), QRect(360, 16, 260, 196));
        QVERIFY(!notes->isReadOnly());
        QCOMPARE(notes->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(notes->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(notes->lineWrapMode(), QPlainTextEdit::WidgetWidth);

        QWidget *screenshot = program.control(u"Picture%1"_qs.arg(entry));
        QCOMPARE(screenshot->geometry(), QRect(360, 224, 260, 196));
        // Expected and grabbed image are both converted to RGB32, so that a difference in pixel
        // format does not count as a difference in content.
        const QImage expected =
            QImage::fromData(builtIn(u":/content/screenshots/map%1.bmp"_qs.arg(entry)), "BMP")
                .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), QSize(256, 192));
        const QImage shown = screenshot->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The picture sits behind a border of 2 pixels on each side: 2 + 256 + 2 = 260 wide and 2
        // + 192 + 2 = 196 high. The copy cuts that border away.
        QCOMPARE(shown.copy(2, 2, 256, 192), expected);
    }

    void notesKeepAnEditWhileHidden()
    {
        chooseEntry(3);
        auto *notes = program.control<QPlainTextEdit>(u"Text3");
        notes->setFocus();
        // Ctrl+End moves the cursor to the end of the text; without it the typed words would land
        // elsewhere and the endsWith check would fail.
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(notes, u"my own line"_qs);
        const QString edited = notes->toPlainText();
        QVERIFY(edited.endsWith(u"my own line"));
        chooseEntry(4);
        QVERIFY(!notes->isVisible());
        chooseEntry(3);
        QVERIFY(notes->isVisible());
        // Choosing an entry changes visibility but must not load the built-in notes again, or the
        // edit would be lost.
        QCOMPARE(notes->toPlainText(), edited);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
