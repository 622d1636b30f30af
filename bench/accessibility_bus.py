#!/usr/bin/python3
"""What always joining the accessibility bus costs a sighted session: the program's start-up
(startup_quiz) and the real program, each joining the bus (QT_LINUX_ACCESSIBILITY_ALWAYS_ON, as
window/main.cpp sets it) against the same without, on a desktop whose accessibility bus runs and
where nothing listens: start-up time and instructions to the first painted frame, peak memory once
every page was shown, and the program's own processor time for 200 Tab presses (xdotool, a real X
server), which is where joining could slow the input. Times alternate run by run.

Usage: accessibility_bus.py STARTUP_QUIZ PROGRAM [--runs N]; prints rows of bench/run's table."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

if __name__ == "__main__" and not os.environ.get("QUIZ_BUS_SESSION"):
    with tempfile.TemporaryDirectory(prefix="quiz-bus-") as home:
        runtime = os.path.join(home, "run")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QUIZ_BUS_SESSION="1",
                   XDG_CONFIG_HOME=os.path.join(home, "config"))
        command = ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:]
        sys.exit(subprocess.run(command, env=env, stderr=subprocess.DEVNULL).returncode)

sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "session"))
from realsession import Display, wait_for  # noqa: E402

JOINED = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"


def environment(display, joined):
    env = dict(display.env, QT_QPA_PLATFORM="xcb")
    env.pop(JOINED, None)
    if joined:
        env[JOINED] = "1"
    return env


def first_frame(program, env, all_pages=False):
    """Milliseconds to the first painted frame."""
    started = time.monotonic_ns()
    process = subprocess.Popen([program] + (["--all-pages"] if all_pages else []), env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out, _ = process.communicate(timeout=60)
    painted = int(out.split()[0])
    return (painted - started) / 1e6


def peak_memory(program, env):
    process = subprocess.Popen([program, "--all-pages"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    return usage.ru_maxrss / 1024.0


def instructions(program, env):
    folder = tempfile.mkdtemp(prefix="quiz-callgrind-")
    try:
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/out", program],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        for name in os.listdir(folder):
            text = open(os.path.join(folder, name), errors="replace").read()
            if "Client Request: first frame" in text:
                return int(re.search(r"^(?:summary|totals): (\d+)", text, re.M).group(1))
    finally:
        shutil.rmtree(folder)
    return None


def processor_time(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")


def tab_presses(display, program, env, presses=200):
    """The program's processor time in ms for `presses` Tab presses, as a pupil's would come."""
    process = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: display.window_ids("^Тестирование №1$"), 30)
        display.run("xdotool", "windowactivate", "--sync", str(window[0]))
        time.sleep(1.5)  # settled: the bus joined, the first pages painted
        before = processor_time(process.pid)
        display.run("xdotool", "key", "--delay", "20", *["Tab"] * presses)
        time.sleep(0.5)
        return processor_time(process.pid) - before
    finally:
        process.terminate()
        process.wait(10)


def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def row(figure, ours, base, ratio, goal="none set", result="-"):
    print(f"| {figure} | {ours} | {base} | {ratio} | {goal} | {result} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("startup_quiz")
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=21)
    args = parser.parse_args()
    display = Display()
    try:
        # The program joins the bus by itself; it cannot while no bus runs, as before the first
        # client starts it. So its Tab presses off the bus are measured first.
        cpu = {True: [], False: []}
        for _ in range(3):
            cpu[False].append(tab_presses(display, args.program, environment(display, False)))
        # The desktop's accessibility bus, as a session with it runs it; nothing registered on it.
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                        "--method", "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL)
        joined, apart = environment(display, True), environment(display, False)
        for _ in range(3):
            cpu[True].append(tab_presses(display, args.program, joined))
        what = "the accessibility bus joined against not, nothing listening, Xvfb"
        if shutil.which("valgrind"):
            ours, base = instructions(args.startup_quiz, joined), instructions(args.startup_quiz, apart)
            row(f"start-up to first painted frame, {what}, instructions", f"{ours / 1e6:.1f} M",
                f"{base / 1e6:.1f} M", f"{ours / base:.3f}x")
        for _ in range(2):
            first_frame(args.startup_quiz, joined)
            first_frame(args.startup_quiz, apart)
        times = {True: [], False: []}
        for _ in range(args.runs):
            for on in (True, False):
                times[on].append(first_frame(args.startup_quiz, joined if on else apart))
        ours, base = median(times[True]), median(times[False])
        row(f"start-up to first painted frame, {what}, time (median of {args.runs})", f"{ours:.1f} ms",
            f"{base:.1f} ms", f"{ours / base:.2f}x")
        peaks = {True: [], False: []}
        for _ in range(5):
            for on in (True, False):
                peaks[on].append(peak_memory(args.startup_quiz, joined if on else apart))
        ours, base = median(peaks[True]), median(peaks[False])
        row(f"peak memory after every page was shown, {what} (median of 5)", f"{ours:.1f} MB", f"{base:.1f} MB",
            f"{ours - base:+.1f} MB")
        ours, base = median(cpu[True]), median(cpu[False])
        row(f"the program's processor time for 200 Tab presses, {what} (median of 3; off the bus measured "
            "first, before the bus ran)", f"{ours:.0f} ms", f"{base:.0f} ms", f"{ours / base:.2f}x")
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
