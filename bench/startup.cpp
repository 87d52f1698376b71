// The start-up race: starts the viewer and the bare baseline window in turn on one private X
// server and observes each from outside, through the Damage extension, until the first frame of
// its window is painted; then reads its memory once the window stands.
//
//     bench_startup [--starts N] [--settle MS] [--csv FILE] [--trace] [--check]
//                   [--ours PROGRAM] [--baseline PROGRAM]

#include "statistics.h"
#include "xserver.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Passing environ to posix_spawn is what gives the
// children the QT_QPA_PLATFORM that main sets.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One successful start of one program. A failed memory reading discards the whole sample, but an
// unreadable CPU clock only leaves cpuMs as NaN.
struct Sample {
    double firstFrameMs = 0; // process start to the first damage of its window
    // RSS counts a shared page in full, while PSS divides it among the processes that map it: a 4
    // KiB page mapped by four processes adds 4 KiB here and 1 KiB to pssMiB.
    double rssMiB = 0;
    double pssMiB = 0;
    double cpuMs = 0; // CPU time of the process, all its threads, up to that frame
};

struct Memory {
    double rssMiB = 0;
    double pssMiB = 0;
};

// Takes the kernel's totals over all mappings, given in KiB, so 51200 becomes 50 MiB. If the file
// cannot be opened the loop never runs and the result is empty.
std::optional<Memory> memoryOf(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory memory;
    int found = 0;
    for (std::string line; std::getline(rollup, line);) {
        std::istringstream fields(line);
        std::string key;
        double kib = 0;
        if (!(fields >> key >> kib))
            continue; // the heading line names the range, not a size
        if (key == "Rss:") {
            memory.rssMiB = kib / 1024;
            ++found;
        } else if (key == "Pss:") {
            memory.pssMiB = kib / 1024;
            ++found;
        }
    }
    // Both lines must have been seen; otherwise a missing figure would pass for 0 MiB.
    return found == 2 ? std::optional(memory) : std::nullopt;
}

// Its CPU time so far; a wall clock also counts the time other work on the machine takes.
double cpuTimeOf(pid_t pid)
{
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return std::nan("");
    // Milliseconds from seconds and nanoseconds: 1 s and 250,000,000 ns give 1250.
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// Views an event as its concrete type. The caller must have checked the type code first, and the
// reference is valid only until the event is freed.
template <class Event> const Event &as(const xcb_generic_event_t &event)
{
    return *reinterpret_cast<const Event *>(&event);
}

// A client of the X server that watches every new top-level window for its first damage.
class Observer {
public:
    // xcb_connect returns an object even when it fails, and that too has to be released here; the
    // pointer is null only if connect() was never called.
    ~Observer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Must succeed before measure() is called: it finds the Damage event code, selects the root
    // window's events and looks up the atom that pidOf needs.
    bool connect(std::string *why)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            *why = "cannot connect to the X server";
            return false;
        }
        // This reply belongs to the connection's cache and must not be freed, unlike the other
        // replies in this class.
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present) {
            *why = "the X server has no Damage extension";
            return false;
        }
        // The server assigns each extension its range of event codes at run time, so the code to
        // compare with is the range's start plus the event's offset.
        m_damageNotify = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        // The Damage extension expects a client to announce its version before it makes other
        // requests. The answer itself is not needed, and free accepts null.
        std::free(xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Reports the creation and mapping of the root's direct children, whichever client they
        // belong to; pidOf later picks out the measured program's windows.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = internAtom("_NET_WM_PID");
        xcb_flush(m_connection);
        return true;
    }

    // Performs one start from spawn to cleanup, and gives either a sample or nothing with the
    // reason in *why. The order matters: CPU time is read at the first frame, memory after the
    // settling time, and both before the process is ended.
    std::optional<Sample> measure(const char *program, int settleMs, bool trace, std::string *why)
    {
        drain();
        char *const arguments[] = {const_cast<char *>(program), nullptr};
        pid_t pid = 0;
        // Taken before the spawn, so the cost of creating the process counts as start-up.
        const Clock::time_point start = Clock::now();
        // What the program prints would cost it the terminal's time, which is not start-up.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // posix_spawn returns the error number itself, so zero is the only success.
        const int spawned = posix_spawn(&pid, program, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            *why = std::string("cannot start ") + program;
            return std::nullopt;
        }
        // Has to be set before any event is handled, because watch() chooses the damage report
        // level by it.
        m_trace = trace;
        m_start = start;
        const std::optional<Clock::time_point> frame = waitForFirstFrame(pid, start, why);
        // Read before the settling time, or the work the program does after its first frame would
        // be counted as well. Without a frame the value is dropped.
        const double cpuMs = cpuTimeOf(pid);
        std::optional<Sample> sample;
        if (frame) {
            // The window stands: whatever the program does after its first frame is in.
            const Clock::time_point settled = *frame + std::chrono::milliseconds(settleMs);
            // pollFor returns early at each event, hence the loop on the clock. The null frame
            // pointer means that events are now only traced and consumed, not timed.
            while (Clock::now() < settled) {
                pollFor(settled);
                handleEvents(pid, nullptr);
            }
            if (const std::optional<Memory> memory = memoryOf(pid)) {
                sample = Sample{msBetween(start, *frame), memory->rssMiB, memory->pssMiB, cpuMs};
            } else {
                *why = "cannot read the memory of the process";
            }
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        // Blocks until the child has gone, so that it does not compete with the next start for the
        // processor.
        waitpid(pid, &status, 0);
        m_trace = false;
        // The window manager takes down the frame of the window that went; let it finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // Discards what the closing window caused, so that the next start begins with an empty
        // queue.
        drain();
        return sample;
    }

private:
    xcb_atom_t internAtom(const char *name)
    {
        // The 0 asks the server to create the atom if no client has used the name yet, as may be
        // so on a fresh server. The length is 11 bytes, without the terminating zero.
        const auto cookie =
            xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // The process that owns the window by its own word, 0 when it says nothing.
    pid_t pidOf(xcb_window_t window)
    {
        // Waits for an answer from the server, so it costs a round trip. It asks for one 32-bit
        // unit of type CARDINAL; a window without the property yields an empty value and so 0.
        const auto cookie =
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        pid_t pid = 0;
        // The length is in bytes: 4 means exactly one 32-bit number.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<const uint32_t *>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    // Sleeps until the server sends something or the time is reached. Only data on the socket
    // wakes it, so events already queued by xcb must be handled first, as handleEvents does by
    // emptying the queue.
    void pollFor(Clock::time_point until)
    {
        // Rounds up: with 0.4 ms left it waits 1 ms, where rounding down would give poll 0 and
        // make the callers spin. A time already past gives 0 through the max below.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(std::max<long>(0, left.count())));
    }

    // Handles what the server sent; sets *frame at the first damage of a window of pid.
    void handleEvents(pid_t pid, std::optional<Clock::time_point> *frame)
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Taken before anything else is done with the event, so neither the trace output nor
            // the round trip in pidOf adds to the frame time.
            const Clock::time_point now = Clock::now();
            // The top bit only marks events sent by another client: 0x90 and 0x10 are both the
            // create event, 16.
            const auto type = static_cast<uint8_t>(event->response_type & 0x7f);
            if (type == XCB_CREATE_NOTIFY) {
                const auto &created = as<xcb_create_notify_event_t>(*event);
                // Override-redirect windows, such as menus and tooltips, bypass the window manager
                // and do not count as the program's window.
                if (created.parent == m_root && !created.override_redirect)
                    watch(created.window);
                log(now, "create", created.window, created.width, created.height);
            } else if (type == XCB_MAP_NOTIFY) {
                log(now, "map", as<xcb_map_notify_event_t>(*event).window, 0, 0);
            } else if (type == m_damageNotify) {
                const auto &damage = as<xcb_damage_notify_event_t>(*event);
                log(now, "damage", damage.drawable, damage.area.width, damage.area.height);
                // Tests for an earlier frame before pidOf, so the first match stays and later
                // damage costs no further round trip.
                if (frame && !*frame && pidOf(damage.drawable) == pid)
                    *frame = now;
            }
            std::free(event);
        }
    }

    void watch(xcb_window_t window)
    {
        // Without the trace one report is enough: the first time the window's damage is not
        // empty. The trace reports every rectangle.
        const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
        xcb_damage_create(m_connection, damage, window,
                          m_trace ? XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES
                                  : XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        // Without the flush the request could wait in the output buffer while pollFor sleeps, and
        // the window's first painting would go unreported.
        xcb_flush(m_connection);
    }

    // Alternates between handling events and checking for failure. Events come first in each pass,
    // so a frame that has already been reported counts even if the process has ended since.
    std::optional<Clock::time_point> waitForFirstFrame(pid_t pid, Clock::time_point start,
                                                       std::string *why)
    {
        const Clock::time_point deadline = start + std::chrono::seconds(20);
        std::optional<Clock::time_point> frame;
        while (!frame) {
            handleEvents(pid, &frame);
            if (frame)
                break;
            if (xcb_connection_has_error(m_connection)) {
                *why = "the connection to the X server broke";
                return std::nullopt;
            }
            int status = 0;
            // WNOHANG makes this a mere look: it returns 0 while the child runs and its pid once
            // it has ended.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                *why = "the program ended before its window was painted";
                return std::nullopt;
            }
            if (Clock::now() > deadline) {
                *why = "no frame within 20 s";
                return std::nullopt;
            }
            // An event ends the wait at once, so the 50 ms slice does not coarsen the frame time.
            // It is there because the end of the child does not wake poll and has to be looked
            // for.
            pollFor(std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
        }
        return frame;
    }

    void drain()
    {
        xcb_flush(m_connection);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Prints only while tracing, with the time since the start of the current program.
    void log(Clock::time_point at, const char *what, xcb_window_t window, int width,
             int height) const
    {
        if (m_trace)
            std::printf("  %8.2f ms  %-7s 0x%08x %dx%d\n", msBetween(m_start, at), what, window,
                        width, height);
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    // Known only after connect(), since it depends on the server.
    uint8_t m_damageNotify = 0;
    bool m_trace = false;
    // Zero point of the trace's times, set anew by each measure().
    Clock::time_point m_start;
};

double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

// Needs at least one value, because the minimum and maximum are dereferenced; parse() sees to that
// by keeping starts at 1 or more. Each %.*f takes its precision from the decimals argument before
// its number.
std::string spread(const std::vector<double> &values, int decimals)
{
    char text[160];
    std::snprintf(text, sizeof text, "%.*f [%.*f–%.*f] (%.*f–%.*f)", decimals, median(values),
                  decimals, quantile(values, 0.25), decimals, quantile(values, 0.75), decimals,
                  *std::ranges::min_element(values), decimals, *std::ranges::max_element(values));
    return text;
}

// Field is a pointer to a member, such as &Sample::rssMiB. The values keep the order of the
// samples.
template <class Field> std::vector<double> column(const std::vector<Sample> &samples, Field field)
{
    std::vector<double> values;
    for (const Sample &sample : samples)
        values.push_back(sample.*field);
    return values;
}

struct Options {
    // Starts of each program: 30 means 60 measured starts, plus the four of the warm-up. With 500
    // ms of settling and the 150 ms pause after each, that is over 41 s of waiting alone.
    int starts = 30;
    int settleMs = 500;
    bool trace = false;
    bool check = false;
    std::string csv;
    std::string ours = VIEWER_PROGRAM;
    std::string baseline = BASELINE_PROGRAM;
};

// Gives nothing for an unknown flag, and also for a flag that needs a value but stands last, since
// it then matches no branch.
std::optional<Options> parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        // atoi turns text that is no number into 0, which the lower bound raises to 1.
        if (flag == "--starts" && hasValue)
            options.starts = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--settle" && hasValue)
            options.settleMs = std::max(0, std::atoi(argv[++i]));
        else if (flag == "--csv" && hasValue)
            options.csv = argv[++i];
        else if (flag == "--ours" && hasValue)
            options.ours = argv[++i];
        else if (flag == "--baseline" && hasValue)
            options.baseline = argv[++i];
        else if (flag == "--trace")
            options.trace = true;
        else if (flag == "--check")
            options.check = true;
        else
            return std::nullopt;
    }
    return options;
}

} // namespace

// Exits with 0 on success, 1 when the server or a measurement fails, 2 for wrong arguments and 3
// when --check is given and a target is missed.
int main(int argc, char **argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s [--starts N] [--settle MS] [--csv FILE] [--trace] "
                     "[--check] [--ours PROGRAM] [--baseline PROGRAM]\n",
                     argv[0]);
        return 2;
    }
    QString whyNot;
    XServer server;
    if (!server.start(&whyNot)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(whyNot));
        return 1;
    }
    // Both programs inherit these two settings, so that Qt uses the private X server and not a
    // Wayland session the benchmark was started from.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");

    int result = 0;
    {
        // Confined to this block so that its connection is closed before server.stop().
        Observer observer;
        std::string why;
        // Entries with the same index come from the same pair, whichever of the two ran first.
        std::vector<Sample> ours, baseline;
        // Measures one start and reports a failure itself. A null into drops the sample, as the
        // warm-up wants.
        auto run = [&](const std::string &program, std::vector<Sample> *into, bool trace) {
            // Set only in the second warm-up round, so the measured starts are free of the cost of
            // reporting every rectangle.
            if (trace)
                std::printf("%s\n", program.c_str());
            std::optional<Sample> sample =
                observer.measure(program.c_str(), options->settleMs, trace, &why);
            if (!sample) {
                std::fprintf(stderr, "bench_startup: %s: %s\n", program.c_str(), why.c_str());
                return false;
            }
            if (into)
                into->push_back(*sample);
            return true;
        };
        // Once false, ok skips all further starts, and the && in each pair skips the second
        // program if the first fails.
        bool ok = observer.connect(&why);
        if (!ok)
            std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
        // Warm-up: the libraries and fonts come into the page cache for both alike.
        for (int i = 0; ok && i < 2; ++i)
            ok = run(options->ours, nullptr, options->trace && i == 1) &&
                 run(options->baseline, nullptr, options->trace && i == 1);
        // Pairs alternate which of the two starts first, so neither always follows the other.
        for (int i = 0; ok && i < options->starts; ++i) {
            // Pair 0 starts with the viewer, pair 1 with the baseline; with 30 pairs each goes
            // first 15 times.
            if (i % 2 == 0)
                ok = run(options->ours, &ours, false) && run(options->baseline, &baseline, false);
            else
                ok = run(options->baseline, &baseline, false) && run(options->ours, &ours, false);
        }
        if (!ok) {
            result = 1;
        } else {
            if (!options->csv.empty()) {
                std::ofstream csv(options->csv);
                csv << "program,first_frame_ms,rss_mib,pss_mib,cpu_ms\n";
                for (const auto &[name, samples] :
                     {std::pair{"ours", &ours}, {"baseline", &baseline}}) {
                    for (const Sample &s : *samples)
                        csv << name << ',' << s.firstFrameMs << ',' << s.rssMiB << ',' << s.pssMiB
                            << ',' << s.cpuMs << '\n';
                }
            }
            // The two starts of a pair run close together, so a slow change in the machine's load
            // affects both and largely cancels in their ratio: 110 ms against 100 ms gives 1.1.
            std::vector<double> pairRatios;
            // One bound serves both vectors, because reaching this point means that both halves of
            // every pair succeeded.
            for (std::size_t i = 0; i < ours.size(); ++i)
                pairRatios.push_back(ours[i].firstFrameMs / baseline[i].firstFrameMs);

            std::printf("\nStart-up on Xvfb 1024x768x24 with openbox, %d starts of each, "
                        "alternating.\nEach cell: median [p25–p75] (min–max).\n\n",
                        options->starts);
            std::printf("| measure | ours | baseline | ours / baseline |\n|---|---|---|---|\n");
            struct Row {
                const char *name;
                // Lets one loop fill all four table rows, each naming the member it reads.
                double Sample::*field;
            };
            for (const Row &row :
                 {Row{"first frame, ms", &Sample::firstFrameMs},
                  Row{"CPU to first frame, ms", &Sample::cpuMs}, Row{"RSS, MiB", &Sample::rssMiB},
                  Row{"PSS, MiB", &Sample::pssMiB}}) {
                const std::vector<double> a = column(ours, row.field);
                const std::vector<double> b = column(baseline, row.field);
                // Medians of 110 and 100 print as 1.100 (+10.00).
                std::printf("| %s | %s | %s | %.3f (%+.2f) |\n", row.name, spread(a, 1).c_str(),
                            spread(b, 1).c_str(), median(a) / median(b), median(a) - median(b));
            }
            std::printf("\nfirst frame, pair by pair: ours / baseline %s\n",
                        spread(pairRatios, 3).c_str());

            // The ratio of the two medians, which can differ from the median of the pair ratios
            // printed above.
            const double startRatio = median(column(ours, &Sample::firstFrameMs)) /
                                      median(column(baseline, &Sample::firstFrameMs));
            const double pssExcess =
                median(column(ours, &Sample::pssMiB)) - median(column(baseline, &Sample::pssMiB));
            // Both limits are inclusive: 110 ms against 100 ms still meets the target.
            const bool startMet = startRatio <= 1.10;
            const bool pssMet = pssExcess <= 4.0;
            std::printf("target: first frame ≤ 1.10 × baseline: %.3f, %s\n", startRatio,
                        startMet ? "met" : "MISSED");
            std::printf("target: PSS ≤ baseline + 4 MiB: %+.2f MiB, %s\n", pssExcess,
                        pssMet ? "met" : "MISSED");
            // Without --check a missed target is printed but leaves the exit code at 0.
            if (options->check && !(startMet && pssMet))
                result = 3;
        }
    }
    server.stop();
    return result;
}
