#!/usr/bin/env python3
"""Times qx-as-j6 against GNU as on generated sources and compares their bytes.

For every size and mix it generates the source (cached under the work
directory), checks that each assembler accepts it, compares the section bytes
where both read the same source, times both side by side (wall and
processor time, unpinned and pinned to one processor), measures peak memory,
and prints a Markdown report with the goals and whether they were reached.
See bench/README.md.

Exit status: 0 when every check passed, 1 when a byte comparison, the
generator's self-check or an assembler run failed.
"""

import argparse
import hashlib
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import resource

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import gen  # noqa: E402

COMPARED_SECTIONS = [".data", ".rodata", ".text"]
# The mixes both assemblers read; the J6 mix is timed against an x86 mix.
SHARED_MIXES = ("generic", "symbols", "data")
ALL_MIXES = ("generic", "data", "symbols", "j6")

# ---------------------------------------------------------------------------
# ELF


def elf_sections(path):
    """Maps section names to their contents (empty for SHT_NOBITS)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF":
        raise ValueError(path + ": not an ELF file")
    is64 = data[4] == 2
    end = "<" if data[5] == 1 else ">"
    if is64:
        shoff, = struct.unpack_from(end + "Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from(end + "HHH", data, 0x3A)
        fmt = end + "IIQQQQ"
    else:
        shoff, = struct.unpack_from(end + "I", data, 0x20)
        shentsize, shnum, shstrndx = struct.unpack_from(end + "HHH", data, 0x2E)
        fmt = end + "IIIIII"
    headers = []
    for i in range(shnum):
        name, typ, _flags, _addr, off, size = struct.unpack_from(fmt, data, shoff + i * shentsize)
        headers.append((name, typ, off, size))
    _, _, stroff, strsize = headers[shstrndx]
    strtab = data[stroff:stroff + strsize]
    out = {}
    for name, typ, off, size in headers:
        n = strtab[name:strtab.index(b"\0", name)].decode("ascii", "replace")
        out[n] = b"" if typ == 8 else data[off:off + size]
    return out


def compare_bytes(label_a, a, label_b, b):
    """None when equal, else a one-line description of the first difference."""
    if a == b:
        return None
    n = min(len(a), len(b))
    i = next((k for k in range(n) if a[k] != b[k]), n)
    if i == n:
        return "sizes differ (%s %d bytes, %s %d bytes)" % (label_a, len(a), label_b, len(b))
    return "differ at offset 0x%x (%s %02x, %s %02x)" % (i, label_a, a[i], label_b, b[i])


def compare_sections(obj_a, name_a, secs_b, name_b):
    secs_a = elf_sections(obj_a)
    problems = []
    for s in COMPARED_SECTIONS:
        d = compare_bytes(name_a, secs_a.get(s, b""), name_b, secs_b.get(s, b""))
        if d:
            problems.append("%s: %s" % (s, d))
    return problems


def expected_sections(directory):
    out = {}
    for s in COMPARED_SECTIONS:
        with open(os.path.join(directory, s.lstrip(".") + ".bin"), "rb") as f:
            out[s] = f.read()
    return out


# ---------------------------------------------------------------------------
# Sources


def source_path(args, mode, lines):
    return os.path.join(args.workdir, "%s-%d-s%d.s" % (mode, lines, args.seed))


def ensure_source(args, mode, lines):
    """Generates the source unless an up-to-date copy exists; returns
    (path, stats, expect directory or None)."""
    path = source_path(args, mode, lines)
    stats = path[:-2] + ".json"
    expect = path[:-2] + ".expect" if mode in SHARED_MIXES else None
    stamp = os.path.getmtime(gen.__file__)
    fresh = all(os.path.exists(p) and os.path.getmtime(p) >= stamp for p in [path, stats] + ([expect] if expect else []))
    if not fresh:
        log(args, "generating %s (%d lines)" % (os.path.basename(path), lines))
        gen.generate(mode, lines, args.seed, path, expect, stats)
    with open(stats) as f:
        return path, json.load(f), expect


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def self_check(args, as_path):
    """Same seed gives the same bytes, another seed other bytes, every mix has
    the exact length, and GNU as turns the shared mixes into exactly the bytes
    the generator's model predicts."""
    failures = []
    lines = args.check_lines
    with tempfile.TemporaryDirectory(dir=args.workdir) as tmp:
        for mode in ("generic", "symbols", "data", "j6", "x86"):
            a, b, c = (os.path.join(tmp, "%s-%s.s" % (mode, k)) for k in "abc")
            exp = os.path.join(tmp, mode + ".expect") if mode in SHARED_MIXES else None
            gen.generate(mode, lines, args.seed, a, exp)
            gen.generate(mode, lines, args.seed, b)
            gen.generate(mode, lines, args.seed + 1, c)
            if sha256(a) != sha256(b):
                failures.append("%s: the same seed gave different sources" % mode)
            if sha256(a) == sha256(c):
                failures.append("%s: different seeds gave the same source" % mode)
            with open(a, "rb") as f:
                n = f.read().count(b"\n")
            if n != lines:
                failures.append("%s: %d lines instead of %d" % (mode, n, lines))
            if mode in SHARED_MIXES or mode == "x86":
                obj = a[:-2] + ".o"
                r = run_once([as_path, "--32", "-o", obj, a])
                if r.returncode != 0 or r.stderr.strip():
                    failures.append("%s: GNU as: %s" % (mode, first_lines(r.stderr)))
                elif exp:
                    failures += ["%s: GNU as vs model: %s" % (mode, p)
                                 for p in compare_sections(obj, "as", expected_sections(exp), "model")]
    return failures


# ---------------------------------------------------------------------------
# Running and measuring


def log(args, text):
    if not args.quiet:
        print("-- " + text, file=sys.stderr, flush=True)


def run_once(cmd):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, errors="replace")


def first_lines(text, n=3):
    lines = [l for l in text.splitlines() if l.strip()]
    more = " (+%d more lines)" % (len(lines) - n) if len(lines) > n else ""
    return " | ".join(lines[:n]) + more if lines else "(no message)"


def check_run(name, cmd, obj):
    """Runs the assembler once; returns None when it wrote an object without
    any message, else the reason."""
    if os.path.exists(obj):
        os.remove(obj)
    r = run_once(cmd)
    if r.returncode != 0:
        return "%s exited with %d: %s" % (name, r.returncode, first_lines(r.stderr))
    if not os.path.exists(obj):
        return "%s wrote no object" % name
    if r.stderr.strip():
        return "%s printed messages: %s" % (name, first_lines(r.stderr))
    return None


class Pinned:
    """While it lives, this process and every child it starts run on one
    processor only (as under `taskset -c N`); None runs unpinned."""

    def __init__(self, cpu):
        self.cpu = cpu

    def __enter__(self):
        if self.cpu is not None:
            self.saved = os.sched_getaffinity(0)
            os.sched_setaffinity(0, {self.cpu})
        return self

    def __exit__(self, *exc):
        if self.cpu is not None:
            os.sched_setaffinity(0, self.saved)


def run_timed(cmd):
    """(wall seconds, user+sys seconds) of one run of cmd."""
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, ru = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        raise subprocess.CalledProcessError(p.returncode, cmd)
    return wall, ru.ru_utime + ru.ru_stime


def time_commands(args, cmds, pin=None, runs=None, warmup=None):
    """Median wall time and median processor time (user+sys) in seconds of
    each command (a list of argument lists), measured side by side in one
    run: the commands take turns, so a change in the machine's load touches
    them alike."""
    runs = args.runs if runs is None else runs
    warmup = args.warmup if warmup is None else warmup
    walls = [[] for _ in cmds]
    cpus = [[] for _ in cmds]
    with Pinned(pin):
        for i in range(warmup + runs):
            for k, c in enumerate(cmds):
                wall, cpu = run_timed(c)
                if i >= warmup:
                    walls[k].append(wall)
                    cpus[k].append(cpu)
    return [(statistics.median(w), statistics.median(c)) for w, c in zip(walls, cpus)]


RSS_HELPER = ("import resource, subprocess, sys\n"
              "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
              "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")


def peak_rss(cmd):
    """Peak resident set size of one run, in bytes. Without /usr/bin/time the
    figure comes from a Python helper; a child forked from Python keeps the
    helper's own peak (some 10 MB) as its floor, which matters only for small
    sources."""
    if os.access("/usr/bin/time", os.X_OK):
        r = subprocess.run(["/usr/bin/time", "-v"] + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           text=True, errors="replace")
        for line in r.stderr.splitlines():
            if "Maximum resident set size" in line:
                return int(line.rsplit(":", 1)[1]) * 1024
    r = subprocess.run([sys.executable, "-c", RSS_HELPER] + cmd, stdout=subprocess.PIPE, text=True, check=True)
    return int(r.stdout.split()[-1]) * 1024


def callgrind_instructions(args, cmd):
    """Instructions executed by one run under callgrind."""
    with tempfile.NamedTemporaryFile(suffix=".cg", dir=args.workdir, delete=False) as f:
        out = f.name
    try:
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + cmd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        with open(out) as f:
            for line in f:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1])
    finally:
        os.remove(out)
    raise RuntimeError("no totals in callgrind output")


# ---------------------------------------------------------------------------
# The benchmark


def commands(args, mode, src, lines):
    """(qx-as-j6 command or None, GNU as command, GNU as source) for a mix."""
    base = src[:-2]
    gas_src = src
    if mode == "j6":
        gas_src, _, _ = ensure_source(args, "x86", lines)
    qx = [args.qxas, "-o", base + ".qx.o", src] if args.have_qx else None
    gas = [args.gas, "--32", "-o", base + ".as.o", gas_src]
    return qx, gas, gas_src


def one_thread(args, qx):
    """The qx-as-j6 command run with no thread besides its main one, or None
    when the binary has no --threads option."""
    return qx[:1] + ["--threads=1"] + qx[1:] if qx and args.qx_threads else None


def bench_one(args, mode, lines, failures):
    src, stats, expect = ensure_source(args, mode, lines)
    qx, gas, gas_src = commands(args, mode, src, lines)
    row = {"mode": mode, "lines": lines, "stats": stats, "gas_source": os.path.basename(gas_src)}

    why = check_run("GNU as", gas, gas[3])
    if why:
        failures.append("%s %d: %s" % (mode, lines, why))
        return row
    if expect:
        for p in compare_sections(gas[3], "as", expected_sections(expect), "model"):
            failures.append("%s %d: GNU as vs model: %s" % (mode, lines, p))
    if qx:
        why = check_run("qx-as-j6", qx, qx[2])
        if why:
            failures.append("%s %d: %s" % (mode, lines, why))
            qx = None
        elif mode in SHARED_MIXES:
            problems = compare_sections(qx[2], "qx-as-j6", elf_sections(gas[3]), "as")
            row["bytes"] = "differ" if problems else "same"
            failures += ["%s %d: qx-as-j6 vs GNU as: %s" % (mode, lines, p) for p in problems]
    qx1 = one_thread(args, qx)
    if qx1:
        with open(qx[2], "rb") as f:
            threaded = f.read()
        why = check_run("qx-as-j6 --threads=1", qx1, qx1[3])
        if why:
            failures.append("%s %d: %s" % (mode, lines, why))
            qx1 = None
        else:
            with open(qx1[3], "rb") as f:
                if f.read() != threaded:
                    failures.append("%s %d: --threads=1 wrote another object" % (mode, lines))

    if args.compare_only:
        return row
    # Unpinned: the three side by side.
    named = [(k, c) for k, c in (("qx", qx), ("qx1", qx1), ("gas", gas)) if c]
    for (key, _), (wall, cpu) in zip(named, time_commands(args, [c for _, c in named])):
        row[key + "_time"], row[key + "_cpu"] = wall, cpu
    # Pinned to one processor: how they compare when every processor is busy.
    if args.pin is not None:
        named = [(k, c) for k, c in (("qx", qx), ("gas", gas)) if c]
        for (key, _), (wall, _cpu) in zip(named, time_commands(args, [c for _, c in named], pin=args.pin)):
            row[key + "_pinned"] = wall
    if args.memory:
        for key, c in (("qx", qx), ("qx1", qx1), ("gas", gas)):
            if c:
                row[key + "_rss"] = peak_rss(c)
    return row


def bench_callgrind(args, failures):
    rows = []
    for mode in args.modes:
        lines = args.callgrind_lines
        src, stats, _ = ensure_source(args, mode, lines)
        qx, gas, gas_src = commands(args, mode, src, lines)
        row = {"mode": mode, "lines": lines, "gas_source": os.path.basename(gas_src)}
        if qx and check_run("qx-as-j6", qx, qx[2]):
            qx = None  # the failure is reported by the timed runs
        for key, name, cmd in (("qx_ir", "qx-as-j6", qx), ("qx1_ir", "qx-as-j6 --threads=1", one_thread(args, qx)),
                               ("gas_ir", "GNU as", gas)):
            if cmd:
                try:
                    row[key] = callgrind_instructions(args, cmd)
                except (subprocess.CalledProcessError, RuntimeError) as e:
                    failures.append("callgrind %s, %s: %s" % (mode, name, e))
        rows.append(row)
    return rows


ONE_LINE_SOURCE = ".byte 1\n"


def bench_one_line(args, failures):
    """A one-line source, where starting the process is all the work: the
    median of many runs of each, beside that of /bin/true (what starting any
    process from here costs), with instructions under callgrind."""
    src = os.path.join(args.workdir, "one-line.s")
    with open(src, "w") as f:
        f.write(ONE_LINE_SOURCE)
    qx = [args.qxas, "-o", os.path.join(args.workdir, "one-line.qx.o"), src] if args.have_qx else None
    gas = [args.gas, "--32", "-o", os.path.join(args.workdir, "one-line.as.o"), src]
    true = shutil.which("true") or "/bin/true"
    row = {}
    for name, cmd in (("qx-as-j6", qx), ("GNU as", gas)):
        if cmd:
            why = check_run(name, cmd, cmd[-2])
            if why:
                failures.append("one-line source: " + why)
                return row
    named = [(k, c) for k, c in (("qx", qx), ("gas", gas), ("true", [true])) if c]
    for (key, _), (wall, cpu) in zip(named, time_commands(args, [c for _, c in named], runs=args.small_runs,
                                                          warmup=10)):
        row[key + "_time"], row[key + "_cpu"] = wall, cpu
    if args.memory:
        for key, c in (("qx", qx), ("gas", gas)):
            if c:
                row[key + "_rss"] = peak_rss(c)
    if args.callgrind:
        for key, c in (("qx", qx), ("gas", gas)):
            if c:
                try:
                    row[key + "_ir"] = callgrind_instructions(args, c)
                except (subprocess.CalledProcessError, RuntimeError) as e:
                    failures.append("callgrind one-line source: %s" % e)
    return row


def bench_build(args, failures):
    """Many small files assembled as a build does, as many at a time as this
    process may use processors: total wall and processor time of all."""
    n, lines = args.build_files, args.build_lines
    folder = os.path.join(args.workdir, "build-%d-%d-s%d" % (n, lines, args.seed))
    os.makedirs(folder, exist_ok=True)
    stamp = os.path.getmtime(gen.__file__)
    sources = []
    for i in range(n):
        path = os.path.join(folder, "f%d.s" % i)
        if not (os.path.exists(path) and os.path.getmtime(path) >= stamp):
            gen.generate("generic", lines, args.seed * 100003 + i, path)
        sources.append(path)
    jobs = len(os.sched_getaffinity(0))
    row = {"files": n, "lines": lines, "jobs": jobs}

    def run_all(make):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        running = []
        for src in sources:
            running.append(subprocess.Popen(make(src), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            if len(running) >= jobs:
                if running.pop(0).wait() != 0:
                    raise RuntimeError("a run failed")
        for p in running:
            if p.wait() != 0:
                raise RuntimeError("a run failed")
        wall = time.perf_counter() - t0
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)

    makers = [("gas", lambda src: [args.gas, "--32", "-o", src[:-2] + ".as.o", src])]
    if args.have_qx:
        makers.insert(0, ("qx", lambda src: [args.qxas, "-o", src[:-2] + ".qx.o", src]))
    samples = {k: [] for k, _ in makers}
    try:
        for _ in range(args.build_runs):
            for key, make in makers:
                samples[key].append(run_all(make))
    except RuntimeError as e:
        failures.append("build of %d files: %s" % (n, e))
        return row
    for key, s in samples.items():
        row[key + "_time"] = statistics.median(w for w, _ in s)
        row[key + "_cpu"] = statistics.median(c for _, c in s)
    return row


def machinery_rows(args):
    """(what is switched off, options that switch it off), the default first."""
    rows = [("nothing (default)", [])]
    if args.qx_threads:
        rows.append(("every thread", ["--threads=1"]))
    return rows + machinery_switches(args)


def bench_machinery(args, failures):
    """Each piece of the speed machinery switched off in turn, on one source:
    wall time, processor time and peak memory."""
    mode, lines = args.machinery_mode, args.machinery_lines
    src, _, _ = ensure_source(args, mode, lines)
    qx, _, _ = commands(args, mode, src, lines)
    rows = []
    cmds = []
    for name, extra in args.machinery:
        cmd = qx[:1] + extra + qx[1:]
        why = check_run(name, cmd, cmd[-2])
        if why:
            failures.append("machinery off, %s: %s" % (name, why))
            continue
        rows.append({"name": name, "cmd": cmd, "extra": extra})
        cmds.append(cmd)
    for r, (wall, cpu) in zip(rows, time_commands(args, cmds)):
        r["time"], r["cpu"] = wall, cpu
    if args.memory:
        for r in rows:
            r["rss"] = peak_rss(r["cmd"])
    return {"mode": mode, "lines": lines, "rows": rows}


# ---------------------------------------------------------------------------
# Report


def fmt_rate(lines, t):
    return "%.2f M" % (lines / t / 1e6) if t else "-"


def fmt(v, spec):
    return spec % v if v is not None else "-"


def ratio(a, b):
    return a / b if a is not None and b else None


def growth(rows, key, small, large):
    t = {r["lines"]: r.get(key) for r in rows}
    if t.get(small) and t.get(large):
        return t[large] / t[small]
    return None


def per_line(r, key):
    return r[key] / r["lines"] if key in r else None


def report(args, rows, cg_rows, one, build, machinery, failures, check_failures):
    out = []
    w = out.append
    w("## Results\n")
    shownArgs = [a for i, a in enumerate(args.argv)
                 if not a.startswith("--report") and (i == 0 or args.argv[i - 1] != "--report")]
    w("Command: `%s`\n" % " ".join(["bench/run.py"] + shownArgs))
    w("Machine: %s; %s; qx-as-j6: %s\n" % (
        platform_line(), tool_version([args.gas, "--version"]),
        shown(args.qxas) if args.have_qx else "not used (%s)" % ("--gas-only" if args.gas_only else "not found")))
    w("Times are medians of %d runs after %d warm-up, the assemblers taking turns; \"cpu\" is user+sys "
      "time; \"pinned\" runs both on processor %s alone; \"t1\" is qx-as-j6 with --threads=1; memory is "
      "the peak resident set of one run per line.\n" % (args.runs, args.warmup, fmt(args.pin, "%d")))
    for mode in args.modes:
        mrows = [r for r in rows if r["mode"] == mode]
        if not mrows:
            continue
        ref = "same source" if mode in SHARED_MIXES else "x86 mix of the same length"
        w("### %s mix (GNU as: %s)\n" % (mode, ref))
        head = ("| lines | wall qx | wall as | ratio | pinned qx | pinned as | ratio | cpu qx | cpu as | ratio "
                "| wall t1 | cpu t1 | cpu qx / t1 | B/line qx | B/line t1 | B/line as | ratio |")
        if mode == "j6":
            head += " commands/s | pinned commands/s |"
        if mode in SHARED_MIXES:
            head += " bytes |"
        w(head)
        w("|" + "---|" * (head.count("|") - 1))
        for r in mrows:
            n = r["lines"]
            g = r.get
            cells = [str(n), fmt(g("qx_time"), "%.3f"), fmt(g("gas_time"), "%.3f"),
                     fmt(ratio(g("qx_time"), g("gas_time")), "%.2f"),
                     fmt(g("qx_pinned"), "%.3f"), fmt(g("gas_pinned"), "%.3f"),
                     fmt(ratio(g("qx_pinned"), g("gas_pinned")), "%.2f"),
                     fmt(g("qx_cpu"), "%.3f"), fmt(g("gas_cpu"), "%.3f"),
                     fmt(ratio(g("qx_cpu"), g("gas_cpu")), "%.2f"),
                     fmt(g("qx1_time"), "%.3f"), fmt(g("qx1_cpu"), "%.3f"),
                     fmt(ratio(g("qx_cpu"), g("qx1_cpu")), "%.2f"),
                     fmt(per_line(r, "qx_rss"), "%.0f"), fmt(per_line(r, "qx1_rss"), "%.0f"),
                     fmt(per_line(r, "gas_rss"), "%.0f"), fmt(ratio(g("qx_rss"), g("gas_rss")), "%.2f")]
            if mode == "j6":
                cells.append(fmt_rate(r["stats"]["commands"], g("qx_time")))
                cells.append(fmt_rate(r["stats"]["commands"], g("qx_pinned")))
            if mode in SHARED_MIXES:
                cells.append(r.get("bytes", "-"))
            w("| " + " | ".join(cells) + " |")
        sizes = sorted(r["lines"] for r in mrows)
        small = 1000000 if 1000000 in sizes else sizes[0]
        large = sizes[-1]
        if large > small:
            w("\nGrowth of wall time from %d to %d lines (x%.1f lines): qx-as-j6 %s (pinned %s), GNU as %s\n" % (
                small, large, large / small,
                fmt(growth(mrows, "qx_time", small, large), "x%.2f"),
                fmt(growth(mrows, "qx_pinned", small, large), "x%.2f"),
                fmt(growth(mrows, "gas_time", small, large), "x%.2f")))
        else:
            w("")
    if cg_rows:
        w("### Instructions per line (callgrind, every thread)\n")
        w("| mix | lines | qx-as-j6 | qx-as-j6 t1 | GNU as |")
        w("|---|---|---|---|---|")
        for r in cg_rows:
            w("| %s | %d | %s | %s | %s |" % (r["mode"], r["lines"], fmt(per_line(r, "qx_ir"), "%.0f"),
                                              fmt(per_line(r, "qx1_ir"), "%.0f"), fmt(per_line(r, "gas_ir"), "%.0f")))
        w("")
    if one:
        g = one.get
        w("### One-line source (`%s`)\n" % ONE_LINE_SOURCE.strip())
        w("Medians of %d runs; /bin/true is what starting any process from here costs.\n" % args.small_runs)
        w("| | qx-as-j6 | GNU as | ratio | /bin/true |")
        w("|---|---|---|---|---|")
        w("| wall ms | %s | %s | %s | %s |" % (fmt(g("qx_time") and g("qx_time") * 1e3, "%.3f"),
                                               fmt(g("gas_time") and g("gas_time") * 1e3, "%.3f"),
                                               fmt(ratio(g("qx_time"), g("gas_time")), "%.2f"),
                                               fmt(g("true_time") and g("true_time") * 1e3, "%.3f")))
        w("| cpu ms | %s | %s | %s | %s |" % (fmt(g("qx_cpu") and g("qx_cpu") * 1e3, "%.3f"),
                                              fmt(g("gas_cpu") and g("gas_cpu") * 1e3, "%.3f"),
                                              fmt(ratio(g("qx_cpu"), g("gas_cpu")), "%.2f"),
                                              fmt(g("true_cpu") and g("true_cpu") * 1e3, "%.3f")))
        if "qx_rss" in one or "gas_rss" in one:
            w("| peak KB | %s | %s | %s | |" % (fmt(g("qx_rss") and g("qx_rss") / 1024, "%.0f"),
                                                fmt(g("gas_rss") and g("gas_rss") / 1024, "%.0f"),
                                                fmt(ratio(g("qx_rss"), g("gas_rss")), "%.2f")))
        if "qx_ir" in one or "gas_ir" in one:
            w("| instructions | %s | %s | %s | |" % (fmt(g("qx_ir"), "%d"), fmt(g("gas_ir"), "%d"),
                                                     fmt(ratio(g("qx_ir"), g("gas_ir")), "%.2f")))
        w("")
    if build and "gas_time" in build:
        g = build.get
        w("### A build: %d files of %d generic lines, %d at a time\n" % (build["files"], build["lines"],
                                                                        build["jobs"]))
        w("| | qx-as-j6 | GNU as | ratio |")
        w("|---|---|---|---|")
        w("| wall s | %s | %s | %s |" % (fmt(g("qx_time"), "%.3f"), fmt(g("gas_time"), "%.3f"),
                                         fmt(ratio(g("qx_time"), g("gas_time")), "%.2f")))
        w("| cpu s | %s | %s | %s |" % (fmt(g("qx_cpu"), "%.3f"), fmt(g("gas_cpu"), "%.3f"),
                                        fmt(ratio(g("qx_cpu"), g("gas_cpu")), "%.2f")))
        w("")
    if machinery and machinery["rows"]:
        w("### Machinery switched off in turn (%s mix, %d lines, unpinned)\n" % (machinery["mode"],
                                                                              machinery["lines"]))
        w("| switched off | options | wall s | cpu s | peak B/line |")
        w("|---|---|---|---|---|")
        for r in machinery["rows"]:
            w("| %s | %s | %s | %s | %s |" % (r["name"], " ".join("`%s`" % o for o in r["extra"]) or "-",
                                              fmt(r.get("time"), "%.3f"), fmt(r.get("cpu"), "%.3f"),
                                              fmt(r.get("rss") and r["rss"] / machinery["lines"], "%.0f")))
        w("")
    goals = done_when(args, rows, cg_rows, one)
    if goals:
        w("### Goals\n")
        w("| goal | target | measured | reached |")
        w("|---|---|---|---|")
        for name, target, measured, ok in goals:
            w("| %s | %s | %s | %s |" % (name, target, measured, "-" if ok is None else ("yes" if ok else "no")))
        w("")
    problems = check_failures + failures
    w("Checks: " + ("all passed" if not problems else "%d failed" % len(problems)))
    for p in problems:
        w("- " + p)
    return "\n".join(out) + "\n"


def done_when(args, rows, cg_rows, one):
    """The goals of bench/README.md, each with what this run measured."""
    def row(mode, lines=1000000):
        return next((r for r in rows if r["mode"] == mode and r["lines"] == lines), None)

    goals = []

    def add(name, target, value, limit, spec="%.2f", at_least=False):
        if value is None:
            goals.append((name, target, "-", None))
        else:
            goals.append((name, target, spec % value, value >= limit if at_least else value <= limit))

    for mode in ("generic", "data", "symbols"):
        r = row(mode)
        if r:
            add("pinned wall, %s, 1M" % mode, "<= 0.4x", ratio(r.get("qx_pinned"), r.get("gas_pinned")), 0.4)
    for mode in ("generic", "data", "symbols"):
        r = row(mode)
        if r:
            add("cpu (unpinned), %s, 1M" % mode, "<= 0.4x", ratio(r.get("qx_cpu"), r.get("gas_cpu")), 0.4)
    cg = next((r for r in cg_rows if r["mode"] == "generic"), None)
    if cg:
        add("instructions per line, generic, %d" % cg["lines"], "<= 1500", per_line(cg, "qx_ir"), 1500, "%.0f")
    for mode in ("generic", "data", "symbols"):
        r = row(mode)
        if r:
            add("peak memory, %s, 1M" % mode, "<= 0.8x", ratio(r.get("qx_rss"), r.get("gas_rss")), 0.8)
    if one:
        add("one-line source, wall", "<= 0.9x", ratio(one.get("qx_time"), one.get("gas_time")), 0.9)
    r = row("generic")
    if r:
        add("unpinned wall, generic, 1M", "<= 0.2x", ratio(r.get("qx_time"), r.get("gas_time")), 0.2)
        add("cpu against --threads=1, generic, 1M", "<= 1.25x", ratio(r.get("qx_cpu"), r.get("qx1_cpu")), 1.25)
    r = row("j6")
    if r and r.get("qx_pinned"):
        add("J6 commands per second, pinned, 1M", ">= 6 M", r["stats"]["commands"] / r["qx_pinned"] / 1e6, 6.0,
            "%.2f M", at_least=True)
    for mode in ("generic", "data", "symbols", "j6"):
        mrows = [x for x in rows if x["mode"] == mode]
        if any(x["lines"] == 4000000 for x in mrows) and row(mode):
            add("growth 1M to 4M, %s" % mode, "<= x4.1", growth(mrows, "qx_time", 1000000, 4000000), 4.1, "x%.2f")
    return goals


def shown(path):
    """A path as the report shows it: relative to the checkout when inside it."""
    rel = os.path.relpath(path, ROOT)
    return path if rel.startswith("..") else rel


def platform_line():
    try:
        with open("/proc/cpuinfo") as f:
            model = next((l.split(":", 1)[1].strip() for l in f if l.startswith("model name")), "?")
    except OSError:
        model = "?"
    return "%s, %d CPUs" % (model, os.cpu_count() or 0)


def tool_version(cmd):
    try:
        return run_once(cmd).stdout.splitlines()[0]
    except (OSError, IndexError):
        return "?"


# ---------------------------------------------------------------------------


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sizes", default="100000,1000000,4000000",
                    help="comma-separated line counts (default: %(default)s)")
    ap.add_argument("--modes", default=",".join(ALL_MIXES),
                    help="mixes to run, of %s (default: %%(default)s)" % ", ".join(ALL_MIXES))
    ap.add_argument("--qxas", default=os.path.join(ROOT, "build", "release", "qx-as-j6"),
                    help="qx-as-j6 binary (default: build/release/qx-as-j6)")
    ap.add_argument("--as", dest="gas", default="as", help="GNU as binary (default: as)")
    ap.add_argument("--gas-only", action="store_true", help="leave qx-as-j6 out even when it exists")
    ap.add_argument("--workdir", default=os.path.join(ROOT, "build", "bench"),
                    help="where sources and objects go (default: build/bench)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runs", type=int, default=5, help="timed runs per command (default: %(default)s)")
    ap.add_argument("--warmup", type=int, default=1, help="untimed runs first (default: %(default)s)")
    ap.add_argument("--pin", type=int, default=None,
                    help="processor for the pinned runs (default: the last one this process may use)")
    ap.add_argument("--no-pinned", dest="pinned", action="store_false", help="skip the pinned runs")
    ap.add_argument("--no-memory", dest="memory", action="store_false", help="skip the peak-memory runs")
    ap.add_argument("--callgrind", action="store_true", help="also count instructions per line with callgrind")
    ap.add_argument("--callgrind-lines", type=int, default=100000,
                    help="source size for callgrind (default: %(default)s)")
    ap.add_argument("--no-one-line", dest="one_line", action="store_false", help="skip the one-line source")
    ap.add_argument("--small-runs", type=int, default=200,
                    help="timed runs of the one-line source (default: %(default)s)")
    ap.add_argument("--build-files", type=int, default=0,
                    help="also assemble this many small files as a build does (default: none)")
    ap.add_argument("--build-lines", type=int, default=200, help="lines of each such file (default: %(default)s)")
    ap.add_argument("--build-runs", type=int, default=3, help="timed builds (default: %(default)s)")
    ap.add_argument("--machinery", action="store_true",
                    help="also time qx-as-j6 with each piece of its speed machinery switched off in turn")
    ap.add_argument("--machinery-mode", default="generic", help="mix for --machinery (default: %(default)s)")
    ap.add_argument("--machinery-lines", type=int, default=1000000,
                    help="source size for --machinery (default: %(default)s)")
    ap.add_argument("--check-lines", type=int, default=20000,
                    help="source size of the generator self-check (default: %(default)s)")
    ap.add_argument("--check-only", action="store_true", help="run the generator self-check and stop")
    ap.add_argument("--compare-only", action="store_true",
                    help="run and compare the assemblers on every source, without timing or memory")
    ap.add_argument("--report", help="also write the Markdown report to this file")
    ap.add_argument("-q", "--quiet", action="store_true")
    argv = sys.argv[1:]
    args = ap.parse_args(argv)
    args.argv = argv
    args.sizes = [int(s) for s in args.sizes.split(",") if s]
    args.modes = [m for m in args.modes.split(",") if m]
    for m in args.modes:
        if m not in ALL_MIXES:
            ap.error("unknown mix " + m)
    if args.machinery_mode not in ALL_MIXES:
        ap.error("unknown mix " + args.machinery_mode)
    args.qxas = os.path.abspath(args.qxas)
    args.have_qx = not args.gas_only and os.access(args.qxas, os.X_OK)
    if not shutil.which(args.gas):
        ap.error("GNU as not found: " + args.gas)
    if not args.pinned:
        args.pin = None
    elif args.pin is None:
        args.pin = max(os.sched_getaffinity(0))
    os.makedirs(args.workdir, exist_ok=True)
    # Older binaries have no --threads; their rows leave those columns empty.
    args.qx_threads = args.have_qx and "--threads" in run_once([args.qxas, "-h"]).stdout
    args.machinery = machinery_rows(args) if args.machinery and args.have_qx else []

    log(args, "self-check of the generator (%d lines per mix)" % args.check_lines)
    check_failures = self_check(args, args.gas)
    for f in check_failures:
        print("self-check: " + f, file=sys.stderr)
    if args.check_only:
        print("self-check: " + ("passed" if not check_failures else "FAILED"))
        return 1 if check_failures else 0
    if not args.have_qx:
        log(args, "qx-as-j6 not used (%s)" % ("--gas-only" if args.gas_only else "no binary at " + args.qxas))

    failures = []
    rows = []
    for lines in args.sizes:
        for mode in args.modes:
            log(args, "%s, %d lines" % (mode, lines))
            rows.append(bench_one(args, mode, lines, failures))
    cg_rows = bench_callgrind(args, failures) if args.callgrind else []
    one = None
    if args.one_line and not args.compare_only:
        log(args, "one-line source")
        one = bench_one_line(args, failures)
    build = None
    if args.build_files and not args.compare_only:
        log(args, "a build of %d files" % args.build_files)
        build = bench_build(args, failures)
    machinery = None
    if args.machinery and not args.compare_only:
        log(args, "machinery switched off in turn")
        machinery = bench_machinery(args, failures)
    text = report(args, rows, cg_rows, one, build, machinery, failures, check_failures)
    print(text)
    if args.report:
        with open(args.report, "w") as f:
            f.write(text)
    return 1 if failures or check_failures else 0


def machinery_switches(args):
    """The pieces the binary can switch off one by one, as `-h` does not list
    them: (name, options) from `--tune=help`, if it has that."""
    r = run_once([args.qxas, "--tune=help"])
    out = []
    for line in r.stdout.splitlines() if r.returncode == 0 else []:
        # "off: OPTIONS: what it switches off"
        if line.startswith("off: "):
            _, opts, name = line.split(": ", 2)
            out.append((name, opts.split()))
    return out


if __name__ == "__main__":
    sys.exit(main())
