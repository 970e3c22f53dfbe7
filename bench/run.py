#!/usr/bin/env python3
"""Times qx-as-j6 against GNU as on generated sources and compares their bytes.

For every size and mix it generates the source (cached under the work
directory), checks that each assembler accepts it, compares the section bytes
where both read the same source, times both side by side (hyperfine when
installed, repeated runs otherwise), measures peak memory, and prints a
Markdown report. See bench/README.md.

Exit status: 0 when every check passed, 1 when a byte comparison, the
generator's self-check or an assembler run failed.
"""

import argparse
import hashlib
import json
import os
import shlex
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import gen  # noqa: E402

COMPARED_SECTIONS = [".data", ".rodata", ".text"]
# The mixes both assemblers read; the J6 mix is timed against an x86 mix.
SHARED_MIXES = ("generic", "symbols")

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
        for mode in ("generic", "symbols", "j6", "x86"):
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


def time_commands(args, cmds):
    """Mean wall time in seconds of each command (a list of argument lists),
    measured side by side in one run."""
    if args.hyperfine and shutil.which("hyperfine"):
        with tempfile.NamedTemporaryFile(suffix=".json", dir=args.workdir, delete=False) as f:
            out = f.name
        try:
            hf = ["hyperfine", "-N", "--style", "basic", "--warmup", str(args.warmup),
                  "--runs", str(args.runs), "--export-json", out]
            hf += [" ".join(shlex.quote(a) for a in c) for c in cmds]
            r = subprocess.run(hf, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if r.returncode != 0:
                raise RuntimeError("hyperfine failed: " + first_lines(r.stdout))
            with open(out) as f:
                results = json.load(f)["results"]
            return [x["mean"] for x in results]
        finally:
            os.remove(out)
    # plain repeated timing: interleaved runs, the median of each
    samples = [[] for _ in cmds]
    for i in range(args.warmup + args.runs):
        for k, c in enumerate(cmds):
            t0 = time.perf_counter()
            subprocess.run(c, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            if i >= args.warmup:
                samples[k].append(time.perf_counter() - t0)
    return [statistics.median(s) for s in samples]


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

    if args.compare_only:
        return row
    cmds = [c for c in (qx, gas) if c]
    times = time_commands(args, cmds)
    if qx:
        row["qx_time"], row["gas_time"] = times
    else:
        row["gas_time"] = times[0]
    if args.memory:
        if qx:
            row["qx_rss"] = peak_rss(qx)
        row["gas_rss"] = peak_rss(gas)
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
        for key, name, cmd in (("qx_ir", "qx-as-j6", qx), ("gas_ir", "GNU as", gas)):
            if cmd:
                try:
                    row[key] = callgrind_instructions(args, cmd)
                except (subprocess.CalledProcessError, RuntimeError) as e:
                    failures.append("callgrind %s, %s: %s" % (mode, name, e))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# Report


def fmt_rate(lines, t):
    return "%.2f M" % (lines / t / 1e6) if t else "-"


def fmt(v, spec):
    return spec % v if v is not None else "-"


def growth(rows, key, small, large):
    t = {r["lines"]: r.get(key) for r in rows}
    if t.get(small) and t.get(large):
        return t[large] / t[small]
    return None


def report(args, rows, cg_rows, failures, check_failures):
    out = []
    w = out.append
    w("## Results\n")
    shownArgs = [a for i, a in enumerate(args.argv)
                 if not a.startswith("--report") and (i == 0 or args.argv[i - 1] != "--report")]
    w("Command: `%s`\n" % " ".join(["bench/run.py"] + shownArgs))
    w("Machine: %s; %s; qx-as-j6: %s\n" % (
        platform_line(), tool_version([args.gas, "--version"]),
        shown(args.qxas) if args.have_qx else "not used (%s)" % ("--gas-only" if args.gas_only else "not found")))
    for mode in args.modes:
        mrows = [r for r in rows if r["mode"] == mode]
        if not mrows:
            continue
        ref = "same source" if mode in SHARED_MIXES else "x86 mix of the same length"
        w("### %s mix (GNU as: %s)\n" % (mode, ref))
        head = "| lines | qx-as-j6 s | GNU as s | ratio | qx-as-j6 lines/s | GNU as lines/s | qx-as-j6 B/line | GNU as B/line |"
        if mode == "j6":
            head += " commands/s |"
        if mode in SHARED_MIXES:
            head += " bytes |"
        w(head)
        w("|" + "---|" * (head.count("|") - 1))
        for r in mrows:
            n = r["lines"]
            qt, gt = r.get("qx_time"), r.get("gas_time")
            cells = [str(n), fmt(qt, "%.3f"), fmt(gt, "%.3f"),
                     fmt(qt / gt if qt and gt else None, "%.2f"),
                     fmt_rate(n, qt) if qt else "-", fmt_rate(n, gt) if gt else "-",
                     fmt(r["qx_rss"] / n if "qx_rss" in r else None, "%.0f"),
                     fmt(r["gas_rss"] / n if "gas_rss" in r else None, "%.0f")]
            if mode == "j6":
                cells.append(fmt_rate(r["stats"]["commands"], qt) if qt else "-")
            if mode in SHARED_MIXES:
                cells.append(r.get("bytes", "-"))
            w("| " + " | ".join(cells) + " |")
        sizes = sorted(r["lines"] for r in mrows)
        small = 1000000 if 1000000 in sizes else sizes[0]
        large = sizes[-1]
        if large > small:
            w("\nGrowth of time from %d to %d lines (x%.1f lines): qx-as-j6 %s, GNU as %s\n" % (
                small, large, large / small,
                fmt(growth(mrows, "qx_time", small, large), "x%.2f"),
                fmt(growth(mrows, "gas_time", small, large), "x%.2f")))
        else:
            w("")
    if cg_rows:
        w("### Instructions per line (callgrind)\n")
        w("| mix | lines | qx-as-j6 | GNU as |")
        w("|---|---|---|---|")
        for r in cg_rows:
            n = r["lines"]
            w("| %s | %d | %s | %s |" % (r["mode"], n, fmt(r["qx_ir"] / n if "qx_ir" in r else None, "%.0f"),
                                         fmt(r["gas_ir"] / n if "gas_ir" in r else None, "%.0f")))
        w("")
    problems = check_failures + failures
    w("Checks: " + ("all passed" if not problems else "%d failed" % len(problems)))
    for p in problems:
        w("- " + p)
    return "\n".join(out) + "\n"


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
    ap.add_argument("--modes", default="generic,j6,symbols",
                    help="mixes to run, of generic, j6, symbols (default: %(default)s)")
    ap.add_argument("--qxas", default=os.path.join(ROOT, "build", "release", "qx-as-j6"),
                    help="qx-as-j6 binary (default: build/release/qx-as-j6)")
    ap.add_argument("--as", dest="gas", default="as", help="GNU as binary (default: as)")
    ap.add_argument("--gas-only", action="store_true", help="leave qx-as-j6 out even when it exists")
    ap.add_argument("--workdir", default=os.path.join(ROOT, "build", "bench"),
                    help="where sources and objects go (default: build/bench)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runs", type=int, default=5, help="timed runs per command (default: %(default)s)")
    ap.add_argument("--warmup", type=int, default=1, help="untimed runs first (default: %(default)s)")
    ap.add_argument("--no-hyperfine", dest="hyperfine", action="store_false",
                    help="time with plain repeated runs even when hyperfine is installed")
    ap.add_argument("--no-memory", dest="memory", action="store_false", help="skip the peak-memory runs")
    ap.add_argument("--callgrind", action="store_true", help="also count instructions per line with callgrind")
    ap.add_argument("--callgrind-lines", type=int, default=100000,
                    help="source size for callgrind (default: %(default)s)")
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
        if m not in ("generic", "j6", "symbols"):
            ap.error("unknown mix " + m)
    args.qxas = os.path.abspath(args.qxas)
    args.have_qx = not args.gas_only and os.access(args.qxas, os.X_OK)
    if not shutil.which(args.gas):
        ap.error("GNU as not found: " + args.gas)
    os.makedirs(args.workdir, exist_ok=True)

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
    text = report(args, rows, cg_rows, failures, check_failures)
    print(text)
    if args.report:
        with open(args.report, "w") as f:
            f.write(text)
    return 1 if failures or check_failures else 0


if __name__ == "__main__":
    sys.exit(main())
