// Latency of what a user does in the viewer, in process: a choice of a map entry (its handler's
// eighteen puts and the repaint that follows) and the showing of an information window, the
// first and a later time. Each operation is timed alone, from the user's input until its repaint
// has been handed to the windowing system, in CPU time of the process and in wall time.
//
//     bench_latency [--offscreen] [--choices N] [--rounds N] [--check]
//
// By default it runs on a private X server with a window manager, as the program does; with
// --offscreen on Qt's offscreen platform.

#include "fixture.h"
#include "statistics.h"
#include "xserver.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Timing {
    double cpuUs;
    double wallUs;
    double inputCpuUs = 0; // the input alone: for a choice, the handler and its puts
};

double cpuNow()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Sees the paint event that ends an operation, wherever in the application it comes: a window
// shown for the first time is painted before anyone outside could name its widgets.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<bool(const QWidget &)> awaited)
        : m_awaited(std::move(awaited))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            m_awaited(*static_cast<QWidget *>(watched)))
            m_painted = true;
        return false;
    }

private:
    std::function<bool(const QWidget &)> m_awaited;
    bool m_painted = false;
};

// Runs the input, then the event loop until the awaited widget has been painted; the paint and
// the flush of the window's backing store come in one pass of the loop.
template <class Input> Timing timed(std::function<bool(const QWidget &)> awaited, Input input)
{
    PaintWatch watch(std::move(awaited));
    QTimer wakeUp; // so that a repaint that never comes cannot block the loop for ever
    wakeUp.start(100);
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuNow();
    input();
    const double inputCpu = cpuNow() - cpuStart;
    const auto deadline = wallStart + std::chrono::seconds(5);
    // Sleeps until the next event; the loop spends no CPU while the X server and the window
    // manager answer.
    while (!watch.painted() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double cpu = cpuNow() - cpuStart;
    const double wall =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wallStart)
            .count();
    if (!watch.painted())
        qFatal("bench_latency: no repaint within 5 s");
    return {cpu, wall, inputCpu};
}

std::string summary(const std::vector<double> &values)
{
    if (std::ranges::any_of(values, [](double v) { return std::isnan(v); }))
        return "–"; // not measured
    char text[96];
    std::snprintf(text, sizeof text, "%.0f [%.0f] (%.0f)", quantile(values, 0.5),
                  quantile(values, 0.9), *std::ranges::max_element(values));
    return text;
}

struct Series {
    const char *name;
    std::vector<Timing> timings;
    double targetCpuUs = 0; // 0: no target

    std::vector<double> cpu() const
    {
        std::vector<double> values;
        for (const Timing &t : timings)
            values.push_back(t.cpuUs);
        return values;
    }
    std::vector<double> wall() const
    {
        std::vector<double> values;
        for (const Timing &t : timings)
            values.push_back(t.wallUs);
        return values;
    }
};

// The option button of map entry 1 … 9, top to bottom of the list.
const QStringView entryButtons[] = {u"Option1", u"Option2", u"Option3", u"Option4", u"Option5",
                                    u"Option7", u"Option6", u"Option8", u"Option9"};

// The menu items of the seven information windows, and the class each shows.
const std::pair<QStringView, QStringView> informationItems[] = {
    {u"Author", u"Form2"}, {u"Copyright", u"Form3"}, {u"AboutThisReadMe", u"Form4"},
    {u"I", u"Form5"},      {u"branny", u"Form6"},    {u"sorrow", u"Form7"},
    {u"www", u"Form8"}};

forms::Form *windowOfClass(QStringView className)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<forms::Form *>(window);
            form && form->objectName() == className)
            return form;
    }
    return nullptr;
}

void waitUntilShown(Program &program)
{
    if (!QTest::qWaitForWindowExposed(program.form1))
        qFatal("bench_latency: the main window is not exposed");
    QTest::qWait(50); // the window manager's activation and the first paint settle
}

struct Options {
    bool offscreen = false;
    bool check = false;
    int choices = 500;
    int rounds = 20;
};

// The offscreen platform says, for every window and drop-down, what it cannot do for it; the
// session has no run-time directory. Neither is news here.
QtMessageHandler toolkitHandler = nullptr;
void withoutPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(u"This plugin does not support ") ||
        text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    toolkitHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray flag = argv[i];
        if (flag == "--offscreen")
            options.offscreen = true;
        else if (flag == "--check")
            options.check = true;
        else if (flag == "--choices" && i + 1 < argc)
            options.choices = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--rounds" && i + 1 < argc)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--offscreen] [--choices N] [--rounds N] [--check]\n",
                         argv[0]);
            return 2;
        }
    }
    XServer server;
    if (options.offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        QString why;
        if (!server.start(&why)) {
            std::fprintf(stderr, "bench_latency: %s\n", qPrintable(why));
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    Series firstChoice{"choice of a map entry, its first", {}};
    Series laterChoice{"choice of a map entry, later", {}, 1000};
    Series handlerAlone{"the handler of a later choice alone, without the repaint", {}};
    Series firstInProcess{"information window, first showing in the process", {}};
    Series firstShowing{"information window, first showing", {}, 5000};
    Series laterShowing{"information window, later showing", {}};
    {
        int appArgc = 1;
        char *appArgv[] = {argv[0], nullptr};
        toolkitHandler = qInstallMessageHandler(withoutPlatformNotices);
        QApplication application(appArgc, appArgv);
        forms::applyLook();
        Program program;
        std::mt19937 random(6);

        for (int round = 0; round < options.rounds; ++round) {
            program.start();
            waitUntilShown(program);
            auto choose = [&](std::size_t entry) {
                auto *button = program.control<QRadioButton>(entryButtons[entry]);
                const QWidget *picture = program.control(u"Picture%1"_qs.arg(entry + 1));
                return timed([picture](const QWidget &w) { return &w == picture; },
                             [button] { button->click(); });
            };
            // The first choice of an entry lays out its notes for the first time.
            std::size_t current = 0;
            for (std::size_t entry = 0; entry < std::size(entryButtons); ++entry) {
                firstChoice.timings.push_back(choose(entry));
                current = entry;
            }
            if (round == 0) {
                for (int i = 0; i < options.choices; ++i) {
                    std::size_t next = current;
                    while (next == current)
                        next = std::uniform_int_distribution<std::size_t>(0, 8)(random);
                    const Timing choice = choose(next);
                    laterChoice.timings.push_back(choice);
                    handlerAlone.timings.push_back({choice.inputCpuUs, std::nan("")});
                    current = next;
                }
            }
            for (const auto &[itemName, className] : informationItems) {
                auto *item = qobject_cast<QAction *>(program.form1->object(itemName));
                // The showing ends when the window's button has been painted.
                auto buttonOfWindow = [className](const QWidget &w) {
                    return w.objectName() == u"Command1" && w.window()->objectName() == className;
                };
                const Timing first = timed(buttonOfWindow, [item] { item->trigger(); });
                (round == 0 && firstInProcess.timings.empty() ? firstInProcess : firstShowing)
                    .timings.push_back(first);
                forms::Form *window = windowOfClass(className);
                if (!window)
                    qFatal("bench_latency: no window after its menu item");
                auto *close = qobject_cast<QPushButton *>(window->control(u"Command1"));
                for (int again = 0; again < 3; ++again) {
                    close->click();
                    QCoreApplication::processEvents();
                    laterShowing.timings.push_back(
                        timed(buttonOfWindow, [item] { item->trigger(); }));
                }
                close->click();
            }
            if (!program.errors.isEmpty())
                qFatal("bench_latency: a run-time error was raised");
            program.stop();
            QCoreApplication::processEvents();
        }
    }
    server.stop();

    std::printf("\nLatency on %s, %d runs of the program in one process.\n"
                "CPU time of the process and wall time, microseconds: median [p90] (max).\n\n",
                options.offscreen ? "the offscreen platform" : "Xvfb with openbox", options.rounds);
    std::printf("| operation | n | CPU, µs | wall, µs | target (CPU) |\n|---|---|---|---|---|\n");
    bool met = true;
    for (const Series *series : {&firstChoice, &laterChoice, &handlerAlone, &firstInProcess,
                                 &firstShowing, &laterShowing}) {
        const std::vector<double> cpu = series->cpu();
        const std::vector<double> wall = series->wall();
        char target[64] = "";
        if (series->targetCpuUs > 0) {
            const bool ok = quantile(cpu, 0.5) < series->targetCpuUs;
            met = met && ok;
            std::snprintf(target, sizeof target, "< %.0f: %s", series->targetCpuUs,
                          ok ? "met" : "MISSED");
        }
        std::printf("| %s | %zu | %s | %s | %s |\n", series->name, cpu.size(), summary(cpu).c_str(),
                    summary(wall).c_str(), target);
    }
    return options.check && !met ? 3 : 0;
}
