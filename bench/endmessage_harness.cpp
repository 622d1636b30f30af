// The tenth confirm in a real session: Xvfb and a window manager of the harness's own, the key
// sent through XTest, and from the key on the time until the end screen is drawn (the rules' colour
// where the page area was, the verdict's ink in the panel) and until the message box is mapped,
// framed and at its last place, read from the window manager's own frame windows. Each attempt is a
// fresh process: the quiz and the stock floor (endmessage_stock) in turn. Also counts how often
// the box's frame moved once it was mapped, and how far from the screen's centre it settled.
// Then, under callgrind in the same session, the instructions of the closing sequence alone
// (endmessage_sequence, given as a third program): the quiz's against the stock floor's.
// ENDMESSAGE_TRACE=1 writes each attempt's events and the programs' own messages to stderr.
// Usage: endmessage_harness [--wm NAME] [--attempts N] <quiz> <stock> [<endmessage_sequence>]
#include "spawn.h"
#include "table.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cmath>
#include <cstring>
#include <array>
#include <optional>
#include <tuple>
#include <signal.h>

namespace {

// These repeat the "1280x1024x24" that main() passes to Xvfb, so both have to change together.
// attempt() falls back on them when the manager publishes no work area.
constexpr int screenWidth = 1280, screenHeight = 1024;
constexpr int returnKeycode = 36; // Xvfb's default keymap

double ms(long long ns) { return double(ns) / 1e6; }

// Formats through a fixed buffer, so a result longer than 199 characters is cut off there.
template<typename... Values>
std::string text(const char *pattern, Values... values)
{
    char out[200];
    std::snprintf(out, sizeof out, pattern, values...);
    return out;
}

// The harness's own connection to the X server. The same connection looks up windows, reads
// pixels, sends the key and receives the root's events, and its lookups are round trips that wait
// for the server's answer.
struct Session
{
    // A pid of 0 means not started, and stop() ignores it.
    pid_t xvfb = 0, wm = 0;
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;

    // Asks the server anew at each call and creates the atom if it does not exist yet. Returns 0
    // when no reply comes.
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : 0;
        free(reply);
        return a;
    }

    // Reads at most 16 values of a 32-bit property. A missing property, another type than the one
    // asked for, another format or a vanished window all come back as an empty vector, so callers
    // test the size before they index.
    std::vector<uint32_t> cardinals(xcb_window_t w, const char *name, xcb_atom_t type = XCB_ATOM_CARDINAL)
    {
        auto *reply = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(name), type, 0, 16), nullptr);
        std::vector<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            // The length is given in bytes, so a property of four values reports 16, and 16 / 4
            // gives back the four.
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return values;
    }

    std::vector<xcb_window_t> children(xcb_window_t w)
    {
        // The window may be destroyed between being listed and being asked about. The reply is
        // then null and the window counts as having no children.
        auto *reply = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        std::vector<xcb_window_t> out;
        if (reply) {
            const xcb_window_t *kids = xcb_query_tree_children(reply);
            out.assign(kids, kids + xcb_query_tree_children_length(reply));
        }
        free(reply);
        return out;
    }

    // The client windows (those with a pid) under the root's children, for one process.
    std::vector<xcb_window_t> clientsOf(pid_t pid)
    {
        std::vector<xcb_window_t> found;
        for (xcb_window_t top : children(root)) {
            // Managers nest the client a level or three inside their frame.
            std::vector<xcb_window_t> candidates{top};
            // A breadth-first walk: the list grows while it is being read, so children of children
            // are reached too. Indexing is needed because push_back may move the storage, and the
            // bound of 64 expanded windows limits the round trips spent on one top-level window.
            for (size_t i = 0; i < candidates.size() && i < 64; ++i)
                for (xcb_window_t kid : children(candidates[i]))
                    candidates.push_back(kid);
            for (xcb_window_t w : candidates) {
                const auto p = cardinals(w, "_NET_WM_PID");
                if (!p.empty() && pid_t(p[0]) == pid && viewable(w))
                    found.push_back(w);
            }
        }
        return found;
    }

    // Viewable means that the window and its ancestors are all mapped. A client already mapped
    // inside a frame that is still hidden does not count.
    bool viewable(xcb_window_t w)
    {
        auto *reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool on = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return on;
    }

    // The client's box on the screen, grown by the frame the window manager says it drew.
    std::optional<std::array<int, 4>> outer(xcb_window_t w)
    {
        // Gives {x, y, width, height} in root coordinates, or nothing until the manager has set
        // all four extents, so a value also tells that the window is framed. For a client of
        // 833x730 at (100, 120) with extents 1, 1, 20, 5 the result is {99, 100, 835, 755}.
        auto *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        auto *at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
        std::optional<std::array<int, 4>> box;
        const auto extents = cardinals(w, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
        if (geometry && at && extents.size() == 4)
            box = std::array<int, 4>{at->dst_x - int(extents[0]), at->dst_y - int(extents[2]),
                                     geometry->width + int(extents[0] + extents[1]),
                                     geometry->height + int(extents[2] + extents[3])};
        free(geometry);
        free(at);
        return box;
    }

    // Reads from the root window, so it sees what is on the screen there, whichever window drew
    // it. A failed read gives black.
    std::array<uint8_t, 3> pixel(int x, int y)
    {
        auto *reply = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr);
        std::array<uint8_t, 3> rgb{0, 0, 0};
        if (reply && xcb_get_image_data_length(reply) >= 3) {
            const uint8_t *data = xcb_get_image_data(reply);
            // The image data holds blue first, so the bytes are turned round to red, green, blue,
            // the order in which attempt() writes its expected colour.
            rgb = {data[2], data[1], data[0]};
        }
        free(reply);
        return rgb;
    }

    // Whether the row of pixels holds dark ink: one image of the whole row.
    bool inkInRow(int x, int y, int width)
    {
        auto *reply = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), uint16_t(width), 1, ~0u),
            nullptr);
        bool ink = false;
        if (reply) {
            const uint8_t *data = xcb_get_image_data(reply);
            // Four bytes to a pixel, of which the first three are colour. A pixel is ink when its
            // brightest channel is below 80, so a strong colour such as pure red does not pass for
            // dark.
            const int n = xcb_get_image_data_length(reply) / 4;
            for (int i = 0; i < n && !ink; ++i)
                ink = std::max({data[4 * i], data[4 * i + 1], data[4 * i + 2]}) < 80;
        }
        free(reply);
        return ink;
    }

    // Sends one half of a keystroke, so callers need a press and then a release. The flush matters
    // because xcb otherwise keeps the request in its own buffer, which would delay the key after
    // its time was taken.
    void key(bool press)
    {
        xcb_test_fake_input(c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, returnKeycode, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(c);
    }
};

// Runs a program on the given display with its output discarded, and returns at once. A failed
// exec shows only as a child that exits with 127, which callers notice by their waits timing out.
pid_t start(const std::vector<std::string> &args, const std::string &display)
{
    // The pointers lead into the strings of args, and the list is built before the fork, so the
    // child has little left to do before its exec.
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // a group of its own, so that whatever it starts ends with it
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        if (!getenv("ENDMESSAGE_TRACE"))
            dup2(null, 2);
        execvp(argv[0], argv.data());
        // _exit rather than exit, so that the child does not write out a copy of the parent's
        // unflushed stdio buffers.
        _exit(127);
    }
    return pid;
}

// Ends a program started in a group of its own and reaps it. The group gets SIGTERM and the leader
// about two seconds (200 waits of 10 ms) to exit, after which SIGKILL follows.
void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            // The leader is gone, but others in its group may still run, such as a window manager
            // below dbus-run-session, so the group is signalled once more.
            kill(-pid, SIGTERM);
            return;
        }
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Polls about every 2 ms plus the time the condition itself takes, and gives false on timeout. The
// time limit is checked only between calls, so a slow condition can overrun it.
template<typename F>
bool waitFor(F found, double seconds)
{
    const long long end = monotonicNanoseconds() + (long long)(seconds * 1e9);
    while (monotonicNanoseconds() < end) {
        if (found())
            return true;
        usleep(2000);
    }
    return false;
}

struct Attempt
{
    // Below zero means not seen, which makes attempt() discard the run.
    double drawn = -1, placed = -1; // ms from the key
    int movesAfterMapping = 0;
    double offCentre = 0; // px
};

// One attempt: start the program, wait for its window, nine confirms, then the tenth, watched.
std::optional<Attempt> attempt(Session &s, const std::string &program, const std::string &display)
{
    const pid_t pid = start({program}, display);
    std::vector<xcb_window_t> clients;
    // The condition also fills clients, so its last value is what the code below uses once the
    // wait has succeeded.
    const bool shown = waitFor([&] { return !(clients = s.clientsOf(pid)).empty(); }, 30);
    const auto activeIs = [&](xcb_window_t w) {
        const auto active = s.cardinals(s.root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        return !active.empty() && active[0] == w;
    };
    // The window has to be active before keys are sent, since XTest input goes to whatever holds
    // the focus. It also has to be framed, because the box is dereferenced unchecked further down.
    if (!shown || !waitFor([&] { return activeIs(clients[0]) && s.outer(clients[0]); }, 10)) {
        std::fprintf(stderr, "%s: no active framed window\n", program.c_str());
        stop(pid);
        return std::nullopt;
    }
    const xcb_window_t window = clients[0];
    usleep(300000); // its first frames and the focus settle
    const auto box = *s.outer(window);
    const auto extents = s.cardinals(window, "_NET_FRAME_EXTENTS");
    // Adding the left and top extents to the outer corner undoes what outer() took off. The probe
    // points below are offsets from this client corner, so they hold for managers with different
    // frames.
    const int x0 = box[0] + int(extents[0]), y0 = box[1] + int(extents[2]); // the client's corner
    // The pause gives the program time to handle one confirm before the next key arrives.
    for (int confirm = 1; confirm < 10; ++confirm) {
        s.key(true);
        s.key(false);
        usleep(120000);
    }
    // The colour of a point in the page area before the tenth key. The end screen counts as drawn
    // only after this point has changed.
    const auto before = s.pixel(x0 + 60, y0 + 25);

    // From the key on: the frame windows' events tell when and where the box's frame goes.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure events on the root report when its direct children, the managers' frames among
    // them, are created, mapped, moved, resized or reparented.
    xcb_change_window_attributes(s.c, s.root, XCB_CW_EVENT_MASK, &mask);
    // The answer is thrown away. Waiting for it makes sure that the server has handled the mask
    // change before the key is sent, so no early event is missed.
    free(xcb_get_input_focus_reply(s.c, xcb_get_input_focus(s.c), nullptr));
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    // Wall-clock milliseconds within a span of 100 seconds, used only in the trace line at the
    // end. The measurements use the monotonic clock.
    const long long keyWall = (wall.tv_sec * 1000LL + wall.tv_nsec / 1000000) % 100000;
    // Taken before the key is sent, so the sending is part of the measured time.
    const long long key = monotonicNanoseconds();
    s.key(true);
    s.key(false);

    Attempt result;
    // Serves as a flag that something was mapped after the key. Which window is really the box is
    // settled by clientsOf() below.
    xcb_window_t messageFrame = 0;
    double mapped = -1;
    // The last place seen for the box and the moment it last changed. Together they give the
    // placing time, the count of moves and the test for having settled.
    std::optional<std::array<int, 4>> last;
    long long lastChange = 0;
    // An attempt that does not settle is given up five seconds after the key.
    const long long deadline = key + 5'000'000'000LL;
    while (monotonicNanoseconds() < deadline) {
        bool changed = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(s.c)) {
            // The top bit marks events sent by another client and is masked off, so that such
            // events are recognised by type as well.
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY && getenv("ENDMESSAGE_TRACE")) {
                const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
                const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                if (create->parent == s.root)
                    xcb_change_window_attributes(s.c, create->window, XCB_CW_EVENT_MASK, &structure);
                std::fprintf(stderr, "  create %x in %x at %.1f\n", create->window, create->parent, ms(monotonicNanoseconds() - key));
            } else if (type == XCB_REPARENT_NOTIFY && getenv("ENDMESSAGE_TRACE")) {
                const auto *r = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
                std::fprintf(stderr, "  reparent %x into %x at %.1f\n", r->window, r->parent, ms(monotonicNanoseconds() - key));
            }
            if (type == XCB_MAP_NOTIFY) {
                if (getenv("ENDMESSAGE_TRACE"))
                    std::fprintf(stderr, "  map %x at %.1f\n", reinterpret_cast<xcb_map_notify_event_t *>(event)->window, ms(monotonicNanoseconds() - key));
                // Any window mapped after the key may be the box's frame or the box itself (some
                // managers mark their frames override-redirect): the clients tell which.
                if (!messageFrame) {
                    messageFrame = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                    mapped = ms(monotonicNanoseconds() - key);
                }
                changed = true;
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                changed = true;
            }
            free(event);
        }
        // Read once, before the pixel and window queries, so that their round trips are not added
        // to the times recorded in this pass.
        const long long now = monotonicNanoseconds();
        if (result.drawn < 0) {
            const auto p = s.pixel(x0 + 60, y0 + 25);
            // The quiz has to show the exact colour as well as ink in the panel. For a program
            // whose path contains "stock", a changed pixel and the ink are enough, so the quiz's
            // path must not contain that word.
            if (p != before && p == std::array<uint8_t, 3>{153, 180, 209}
                && s.inkInRow(x0 + 300, y0 + 656, 240))
                result.drawn = ms(now - key);
            else if (p != before && program.find("stock") != std::string::npos
                     && s.inkInRow(x0 + 300, y0 + 656, 240))
                result.drawn = ms(now - key);
        }
        // Finding the clients takes many round trips, so it is done only after a map or configure
        // event, and not in every pass of the loop.
        if (messageFrame && changed) {
            std::vector<xcb_window_t> all = s.clientsOf(pid);
            for (xcb_window_t w : all) {
                if (w == window)
                    continue;
                const auto at = s.outer(w);
                // Without frame extents the box is not framed yet, and its place does not count.
                if (!at)
                    continue;
                // The first place seen is no move. Places A, A, B count as one, and a change of
                // size counts like a change of position.
                if (last && *at != *last)
                    ++result.movesAfterMapping;
                if (!last || *at != *last)
                    lastChange = now;
                last = at;
            }
        }
        // Goes on watching until the box has kept its place for 400 ms, so that a late correction
        // by the manager is still counted. This waiting does not enter the result, which uses
        // lastChange.
        if (result.drawn >= 0 && last && now - lastChange > 400'000'000LL)
            break;
        usleep(100);
    }
    const uint32_t none = 0;
    // Stops the root's events before the box and the program are closed, so that their going does
    // not add to the queue.
    xcb_change_window_attributes(s.c, s.root, XCB_CW_EVENT_MASK, &none);
    xcb_flush(s.c);
    if (last) {
        result.placed = ms(lastChange - key);
        // Centred on the work area, which a manager's own panel makes smaller than the screen.
        std::vector<uint32_t> area = s.cardinals(s.root, "_NET_WORKAREA");
        if (area.size() < 4)
            area = {0, 0, uint32_t(screenWidth), uint32_t(screenHeight)};
        // A box of 300x150 at (490, 437) has its centre at (640, 512). On a full work area of
        // 1280x1024 that is 0 px off.
        const double cx = (*last)[0] + (*last)[2] / 2.0, cy = (*last)[1] + (*last)[3] / 2.0;
        result.offCentre = std::hypot(cx - (area[0] + area[2] / 2.0), cy - (area[1] + area[3] / 2.0));
    }
    s.key(true); // closes the box
    s.key(false);
    stop(pid);
    if (getenv("ENDMESSAGE_TRACE"))
        std::fprintf(stderr, "%s: key at %lld, drawn %.1f mapped %.1f placed %.1f\n", program.c_str(), keyWall,
                     result.drawn, mapped, result.placed);
    // A run that lacks either moment is dropped whole, so the figures rest only on attempts with
    // both.
    if (result.drawn < 0 || result.placed < 0) {
        std::fprintf(stderr, "%s: drawn %.1f, placed %.1f\n", program.c_str(), result.drawn, result.placed);
        return std::nullopt;
    }
    return result;
}

// Nearest rank on a sorted copy: for 31 values and p = 0.95, ceil(29.45) is 30, so index 29, the
// second largest, is returned. p has to be above 0, because the rank less one becomes an index. An
// empty list gives 0.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(std::ceil(p * double(v.size())) - 1))];
}

} // namespace

int main(int argc, char *argv[])
{
    std::string wm = "openbox";
    int attempts = 31;
    std::vector<std::string> programs;
    // An option without a value after it, or an unknown one, is taken as a program name and then
    // usually fails the count below.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--wm" && i + 1 < argc)
            wm = argv[++i];
        else if (a == "--attempts" && i + 1 < argc)
            attempts = std::atoi(argv[++i]);
        else
            programs.push_back(a);
    }
    if (programs.size() != 2 && programs.size() != 3) {
        std::fprintf(stderr, "usage: %s [--wm NAME] [--attempts N] <quiz> <stock> [<endmessage_sequence>]\n", argv[0]);
        return 2;
    }

    Session s;
    // Xvfb picks a free display itself and writes its number into this pipe once it is ready, so
    // the read below also waits for the server to start.
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    s.xvfb = fork();
    if (s.xvfb == 0) {
        setpgid(0, 0);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", nullptr);
        _exit(127);
    }
    // The parent's copy of the write end has to be closed, or the read would wait forever if Xvfb
    // exited without writing.
    close(fds[1]);
    char number[32] = {};
    const ssize_t got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got <= 0)
        return 1;
    // Cuts the number at its newline: "99\n" becomes ":99".
    const std::string display = ":" + std::string(number, strcspn(number, "\n"));
    s.c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(s.c))
        return 1;
    s.root = xcb_setup_roots_iterator(xcb_get_setup(s.c)).data->root;
    // Some managers (xfwm4, metacity) read their settings over a session bus of their own.
    s.wm = wm == "openbox" ? start({"openbox", "--sm-disable"}, display)
                           : start({"dbus-run-session", "--", wm}, display);
    // A manager that follows the EWMH convention sets this property on the root once it is
    // running, so its presence means that windows will be framed from now on.
    if (!waitFor([&] { return !s.cardinals(s.root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); }, 20)) {
        std::fprintf(stderr, "%s did not start\n", wm.c_str());
        stop(s.wm);
        stop(s.xvfb);
        return 1;
    }
    usleep(500000);

    std::vector<Attempt> runs[2];
    // Quiz and stock alternate, so a slow drift in the machine's load falls on both alike. A
    // failed attempt is not repeated, so the two lists may differ in length, and the rows name
    // both counts.
    for (int i = 0; i < attempts; ++i)
        for (int which = 0; which < 2; ++which)
            if (auto a = attempt(s, programs[size_t(which)], display))
                runs[which].push_back(*a);

    // The time to both is taken per attempt, as the later of the two: drawn at 9.0 and placed at
    // 14.2 gives 14.2. The median of these can differ from the larger of the two medians.
    const auto figures = [&](int which) {
        std::vector<double> drawn, placed, whole;
        int moved = 0, off = 0, over = 0;
        for (const Attempt &a : runs[which]) {
            drawn.push_back(a.drawn);
            placed.push_back(a.placed);
            whole.push_back(std::max(a.drawn, a.placed));
            moved += a.movesAfterMapping > 0;
            // A box can only sit on whole pixels, so a small distance from the exact centre is
            // tolerated.
            off += a.offCentre > 1.5;
            over += std::max(a.drawn, a.placed) > 16.7;
        }
        return std::tuple(drawn, placed, whole, moved, off, over);
    };
    // Without a complete attempt on both sides there is nothing to compare, and the ratios below
    // would be meaningless.
    if (runs[0].empty() || runs[1].empty()) {
        std::fprintf(stderr, "no attempt under %s came to its end\n", wm.c_str());
        stop(s.wm);
        stop(s.xvfb);
        return 1;
    }
    const auto [qd, qp, qw, qMoved, qOff, qOver] = figures(0);
    const auto [sd, sp, sw, sMoved, sOff, sOver] = figures(1);
    const std::string n = " (" + wm + ", median of " + std::to_string(qw.size()) + " and " + std::to_string(sw.size()) + ")";
    printRow("tenth confirm: key to end screen drawn" + n, text("%.1f ms", median(qd)), text("%.1f ms", median(sd)),
             text("%.2fx", median(qd) / median(sd)), "none set", "-");
    printRow("tenth confirm: key to message box mapped, framed and at its last place" + n,
             text("%.1f ms (p95 %.1f)", median(qp), percentile(qp, 0.95)),
             text("%.1f ms (p95 %.1f)", median(sp), percentile(sp, 0.95)), text("%.2fx", median(qp) / median(sp)),
             "none set", "-");
    // The verdict looks at the quiz's median alone. The 95th percentile and the number of attempts
    // over a frame are printed for information.
    printRow("tenth confirm: key to both, within one frame (16.7 ms)" + n,
             text("%.1f ms (p95 %.1f), %d over", median(qw), percentile(qw, 0.95), qOver),
             text("%.1f ms (p95 %.1f), %d over", median(sw), percentile(sw, 0.95), sOver),
             text("%.2fx", median(qw) / median(sw)), "<= 16.7 ms", verdict(median(qw) <= 16.7));
    printRow("tenth confirm: attempts whose box moved after it was mapped, or settled off the work area's centre" + n,
             text("%d moved, %d off centre", qMoved, qOff), text("%d moved, %d off centre", sMoved, sOff), "-",
             "0 and 0", verdict(qMoved == 0 && qOff == 0));
    if (programs.size() == 3 && haveValgrind()) {
        // start() sets these only in its children. Here they go into the harness's own
        // environment, which the programs run for counting inherit.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // "closing" is the name under which endmessage_sequence dumps its counts, so the two have
        // to match.
        const double ours = double(instructionCounts({programs[2]})["closing"]);
        const double floor = double(instructionCounts({programs[2], "--stock"})["closing"]);
        printRow("closing sequence, tenth confirm to the message's first paint, Xvfb and " + wm + ", instructions against the stock floor",
                 text("%.1f M", ours / 1e6), text("%.1f M", floor / 1e6), text("%.2fx", ours / floor), "none set", "-");
    }
    // The server goes last, since the manager and this connection are both its clients.
    stop(s.wm);
    xcb_disconnect(s.c);
    stop(s.xvfb);
    return 0;
}
