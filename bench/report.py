"""Runs every benchmark and writes REPORT.md and throughput.png into the build tree.

Each figure is a ratio against a baseline measured in the same run: these
machines are shared and noisy, so absolute times alone mean little. Every
verdict is computed from the figures of the run, never written in."""

import argparse
import datetime
import itertools
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from callgrind_costs import Profile  # noqa: E402

CASES = [
    ("h", "`BeamSectionBar_impl.h`"),
    ("addBeamSectionRod", "`IdealizedBeamManager_impl.addBeamSectionRod`"),
    ("offsetStart", "`IdealizedBeam_impl.offsetStart`"),
    ("setOrientationByVector", "`IdealizedBeam_impl.setOrientationByVector`"),
]
CALLS = 10000


def run(command, cpus=None, **kwargs):
    print("+", " ".join(command), f"(CPUs {sorted(cpus)})" if cpus else "", flush=True)
    if cpus:
        kwargs["preexec_fn"] = lambda: os.sched_setaffinity(0, cpus)
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        sys.stderr.write(done.stdout + done.stderr)
        raise SystemExit(f"failed: {' '.join(command)}")
    return done.stdout


def fields(line):
    return {k: float(v) for k, v in re.findall(r"(\w+)=([-0-9.]+)", line)}


# ---------------------------------------------------------------- instructions

def is_host(ob, fn):
    return "/nullhost/" in ob


def is_driver(ob, fn):
    return fn.startswith("(anonymous namespace)::Drive")


def own(ob, fn):
    return not is_host(ob, fn) and not is_driver(ob, fn)


def count(bench, case, impl, workdir):
    out = os.path.join(workdir, f"callgrind.{case}.{impl}")
    run(["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={out}",
         bench, "count", case, impl, str(CALLS)])
    return Profile(out)


def guard_share(profile):
    """The guard: its entry (or RunGuarded where there is none) with what it calls, minus the body it runs."""
    guard = lambda ob, fn: fn.startswith("velkor_guard_") or fn.startswith("velkor::bridge::RunGuarded(")
    # A function template's name starts with its result type.
    body = lambda ob, fn: " velkor::bridge::detail::Caught<" in fn or fn.startswith("velkor::bridge::RunGuarded<")
    return (profile.inclusive(guard) - profile.calls_from_to(guard, body)) / CALLS


def exported_self(profile):
    return profile.self_where(lambda ob, fn: fn.startswith("Java_velkor_cadcaeprep_")) / CALLS


def instructions(build, workdir):
    bench = os.path.join(build, "bin", "bench_calls")
    rows = []
    for case, label in CASES:
        lib = count(bench, case, "lib", workdir)
        fwd = count(bench, case, "fwd", workdir)
        everything = lambda ob, fn: True
        rows.append({
            "case": case, "label": label,
            "lib": lib.self_where(own) / CALLS, "fwd": fwd.self_where(own) / CALLS,
            "lib_all": lib.self_where(everything) / CALLS, "fwd_all": fwd.self_where(everything) / CALLS,
            "host": lib.self_where(is_host) / CALLS,
            "guard": guard_share(lib), "exported": exported_self(lib),
        })
    minimal = count(bench, "h", "minguard", workdir)
    minimal_guard = minimal.self_where(own) / CALLS - rows[0]["fwd"]
    return rows, minimal_guard


# ---------------------------------------------------------------- allocations

def allocations(build):
    out = run([os.path.join(build, "bin", "bench_calls"), "alloc", "100000"])
    rows = []
    for line in out.splitlines():
        m = re.match(r"alloc (\S+) (\S+) (.*)", line)
        if m:
            f = fields(m.group(3))
            rows.append({"path": m.group(1), "case": m.group(2), "per_call": f["allocations"] / f["calls"],
                         "bytes": f["bytes"]})
    return rows


def native_times(build, runs):
    samples = [fields(run([os.path.join(build, "bin", "bench_calls"), "time"])) for _ in range(runs)]
    return {k: statistics.median(s[f"{k}_ns"] for s in samples) for k in ("lib", "fwd", "empty")}


# ---------------------------------------------------------------- ping-pong

PINGPONGS = {
    "wait": "`std::atomic<uint32_t>::wait`/`notify_one` on both sides",
    "spinwait": "spin up to 10 µs, yield up to 1 ms (the server 50 µs), then a futex sleep; a wake only for a "
                "sleeping caller",
    "spin": "both sides spin (the floor)",
}


def host_primitive(build):
    """How the host main thread's hand-over waits, as the build compiled it."""
    kind = run([os.path.join(build, "bin", "bench_pingpong"), "host"]).strip()
    if kind not in PINGPONGS:
        raise SystemExit(f"bench_pingpong names an unknown hand-over: {kind!r}")
    return kind


def pingpong(build, runs, round_trips, pair=()):
    bench = os.path.join(build, "bin", "bench_pingpong")
    result = {}
    for mode in PINGPONGS:
        samples = [fields(run([bench, mode, str(round_trips)] + [str(c) for c in pair])) for _ in range(runs)]
        result[mode] = {
            "median": statistics.median(s["median_ns"] for s in samples),
            "p99": statistics.median(s["p99_ns"] for s in samples),
            "runs": [s["median_ns"] for s in samples],
        }
    return result


# ---------------------------------------------------------------- JVM

class Jvm:
    def __init__(self, build, java, extra_jars=()):
        self.build = build
        self.java = java
        jars = [os.path.join(build, "bench", "velkorbench.jar"), os.path.join(build, "java", "velkor.jar"),
                os.path.join(build, "java", "velkor-host.jar")] + [j for j in extra_jars if j]
        self.base = [java, "--enable-native-access=ALL-UNNAMED", f"-Dvelkor.library.dir={os.path.join(build, 'lib')}",
                     f"-Dvelkor.bench.native={os.path.join(build, 'bench', 'libvelkorbench_jni.so')}",
                     "-cp", os.pathsep.join(jars), "velkor.bench.CallBench"]
        self.preload = os.path.join(build, "bench", "libvelkorbench_malloc.so")

    def run(self, *args, count_mallocs=False, cpus=None):
        env = dict(os.environ)
        if count_mallocs:
            env["LD_PRELOAD"] = self.preload
        out = run(self.base + [str(a) for a in args], cpus=cpus, env=env, timeout=600)
        return [(line.split()[0], fields(line)) for line in out.splitlines() if "=" in line]


def jvm_direct(jvm, runs):
    samples = [f for _ in range(runs) for kind, f in jvm.run("direct", count_mallocs=True) if kind == "direct"]
    return {
        "h": statistics.median(s["h_ns"] for s in samples),
        "empty": statistics.median(s["empty_ns"] for s in samples),
        "bytes": statistics.median(s["bytes_per_call"] for s in samples),
        "mallocs": statistics.median(s["mallocs_per_call"] for s in samples),
        "runs": [(s["h_ns"], s["empty_ns"]) for s in samples],
    }


def jvm_deferred(jvm, runs, pair=()):
    samples = [f for _ in range(runs) for kind, f in jvm.run("deferred", *pair, count_mallocs=True)
               if kind == "deferred"]
    return {
        "median": statistics.median(s["median_ns"] for s in samples),
        "p99": statistics.median(s["p99_ns"] for s in samples),
        "p999": statistics.median(s["p999_ns"] for s in samples),
        "bytes": statistics.median(s["bytes_per_call"] for s in samples),
        "caller_mallocs": statistics.median(s["caller_mallocs_per_call"] for s in samples),
        "main_mallocs": max(0.0, statistics.median(s["main_mallocs_per_call"] for s in samples)),
        "caller_total": statistics.median(s["caller_mallocs_total"] for s in samples),
        "handover": statistics.median(s["handover_median_ns"] for s in samples),
        "handover_reading": statistics.median(s["handover_reading_median_ns"] for s in samples),
        "on_main": statistics.median(s["on_main_median_ns"] for s in samples),
        "future": statistics.median(s["future_median_ns"] for s in samples),
        "call_share": statistics.median(s["median_ns"] / s["handover_median_ns"] for s in samples),
        "runs": [(s["median_ns"], s["p99_ns"]) for s in samples],
    }


def jvm_peers(jvm, runs):
    samples = [f for _ in range(runs) for kind, f in jvm.run("peers") if kind == "peers"]
    result = {k: statistics.median(s[f"{k}_ns"] for s in samples) for k in ("h", "empty", "jna", "ffm")}
    result["ffm_ratio"] = statistics.median(s["ffm_ns"] / s["h_ns"] for s in samples)
    result["jna_ratio"] = statistics.median(s["jna_ns"] / s["h_ns"] for s in samples)
    result["has_ffm"] = all(s.get("no_ffm", 0) == 0 and s["ffm_ns"] > 0 for s in samples)
    result["java_version"] = int(samples[0]["java_version"])
    result["runs"] = [(s["h_ns"], s["jna_ns"], s["ffm_ns"]) for s in samples]
    return result


THREADS = [1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64]


def pair_round_trips(build, cpus, trips=20000):
    """The bare spin ping-pong's median round trip for each pair of CPUs, in ns. On a virtual machine pairs can
    differ several times over (its CPUs sit on the host's cores as the host places them, and it may move them)."""
    bench = os.path.join(build, "bin", "bench_pingpong")
    print(f"+ {bench} spin {trips} <CPU> <CPU>, each pair of CPUs {cpus[0]}-{cpus[-1]}", flush=True)
    result = {}
    for a, b in itertools.combinations(cpus, 2):
        out = subprocess.run([bench, "spin", str(trips), str(a), str(b)], capture_output=True, text=True,
                             check=True).stdout
        result[(a, b)] = fields(out)["median_ns"]
    return result


def pair_span(pairs, cpus):
    """The fastest and the slowest round trip between two CPUs of a budget."""
    within = [ns for (a, b), ns in pairs.items() if a in cpus and b in cpus]
    return (min(within), max(within)) if within else (0.0, 0.0)


def closest(usable, pairs, n):
    """n CPUs whose slowest pair is as fast as can be found: from each pair, grown by the CPU that keeps the
    slowest pair fastest."""
    def slowest(cpus):
        return max(pairs[(a, b)] for a, b in itertools.combinations(sorted(cpus), 2))
    best = None
    for seed in itertools.combinations(usable, 2):
        chosen = list(seed)
        while len(chosen) < n:
            chosen.append(min((c for c in usable if c not in chosen), key=lambda c: slowest(chosen + [c])))
        key = (slowest(chosen), sum(pairs[p] for p in itertools.combinations(sorted(chosen), 2)))
        if best is None or key < best[0]:
            best = (key, sorted(chosen))
    return best[1]


def cpu_budgets(usable, pairs):
    """The CPU sets throughput runs on: 2, 4 and 8 CPUs as close to each other as the machine has at the start,
    as on a small machine whose cores share a cache, and all of them."""
    return [closest(usable, pairs, n) for n in (2, 4, 8) if n < len(usable)] + [usable]


def jvm_throughput(jvm, budgets, rounds, seconds):
    """Per budget, each caller count's rate (the median of its rounds) against the best rate at fewer callers.
    The budgets take turns within each round, so drift falls on all alike. Not the best round: the host moves
    this machine's CPUs nearer to each other and apart while the bench runs, and a best round is where they
    happened to sit, at whichever count it fell on."""
    per = {len(b): {t: [] for t in THREADS} for b in budgets}
    for _ in range(rounds):
        for cpus in budgets:
            for kind, f in jvm.run("throughput", *THREADS, seconds, cpus=set(cpus)):
                if kind == "throughput":
                    per[len(cpus)][int(f["threads"])].append(f)
    result = {}
    for cpus in budgets:
        rows = []
        best_fewer = 0.0
        for t in THREADS:
            s = per[len(cpus)][t]
            rate = statistics.median(x["calls_per_s"] for x in s)
            rows.append({
                "threads": t,
                "rate": rate,
                "low": min(x["calls_per_s"] for x in s),
                "high": max(x["calls_per_s"] for x in s),
                "of_fewer": rate / best_fewer if best_fewer else None,
                "spread": statistics.median(x["max_thread"] / max(x["min_thread"], 1) for x in s),
                "service_ns": statistics.median(x["main_cpu_ns_per_call"] for x in s),
                "main_share": statistics.median(x["main_cpu_share"] for x in s),
            })
            best_fewer = max(best_fewer, rate)
        result[len(cpus)] = {"cpus": cpus, "rows": rows}
    return result


# ---------------------------------------------------------------- report

def first_line(command):
    try:
        out = subprocess.run(command, capture_output=True, text=True)
        return (out.stdout or out.stderr).strip().splitlines()[0]
    except (OSError, IndexError):
        return "unknown"


def machine():
    model = "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return [
        ("CPU", f"{model}, {os.cpu_count()} logical CPUs"),
        ("Kernel", platform.release()),
        ("C library", " ".join(platform.libc_ver())),
        ("Compiler", first_line(["g++", "--version"])),
        ("JVM", first_line(["java", "-version"])),
        ("valgrind", first_line(["valgrind", "--version"])),
        ("Date", datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")),
    ]


def at_most(value, limit, unit="×"):
    """The verdict on a figure whose target is an upper bound, with the margin either way."""
    if value <= limit:
        return f"met ({value:.2f}{unit} ≤ {limit:g}{unit})"
    return f"**missed** by {value / limit - 1:.0%} ({value:.2f}{unit} against ≤ {limit:g}{unit})"


def at_least(value, limit, unit="×"):
    if value >= limit:
        return f"met ({value:.2f}{unit} ≥ {limit:g}{unit})"
    return f"**missed** by {1 - value / limit:.0%} ({value:.2f}{unit} against ≥ {limit:g}{unit})"


def zero(value):
    return "met (0)" if value == 0 else f"**missed** ({value:g} against 0)"


def plot(budgets, path, workdir):
    """One line per CPU budget: a fall with more callers shows as a line that turns down."""
    lines = []
    for i, (n, budget) in enumerate(sorted(budgets.items())):
        data = os.path.join(workdir, f"throughput{n}.dat")
        with open(data, "w") as f:
            for r in budget["rows"]:
                f.write(f"{r['threads']} {r['rate'] / 1e3:.1f} {r['low'] / 1e3:.1f} {r['high'] / 1e3:.1f}\n")
        lines.append(f'"{data}" using 1:2:3:4 with yerrorlines lw 2 pt 7 lc {i + 1} title "{n} CPUs"')
    script = f"""
set terminal pngcairo size 900,560 font ",11" noenhanced
set output "{path}"
set title "Deferred BeamSectionBar_impl.h: aggregate throughput through the host main thread"
set xlabel "calling Java threads"
set ylabel "calls per second (thousands); median of the rounds, bar from the lowest to the best"
set logscale x 2
set xrange [0.85:75]
set xtics ({", ".join(str(t) for t in THREADS)})
set yrange [0:*]
set grid
set key outside bottom center horizontal
plot {", ".join(lines)}
"""
    try:
        subprocess.run(["gnuplot"], input=script, text=True, check=True)
    except subprocess.CalledProcessError:
        # Without the cairo terminal, fall back to the plain PNG one.
        subprocess.run(["gnuplot"], input=script.replace("pngcairo", "png"), text=True, check=True)


def throughput_section(add, n, budget):
    cpus = budget["cpus"]
    rows = budget["rows"]
    add(f"### Held to {n} CPUs ({', '.join(str(c) for c in cpus)})" if n < os.cpu_count()
        else f"### All {n} CPUs")
    add("")
    add("| Callers | Calls/s | Lowest round | Best round | × best at fewer callers | Main-thread CPU per call | "
        "Main thread on CPU | Busiest/least busy caller |")
    add("|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        fewer = f"{r['of_fewer']:.2f}" if r["of_fewer"] is not None else "—"
        add(f"| {r['threads']} | {r['rate']:,.0f} | {r['low']:,.0f} | {r['high']:,.0f} | {fewer} | "
            f"{r['service_ns']:.0f} ns | "
            f"{r['main_share']:.0%} | {r['spread']:.2f} |")
    add("")
    worst = min((r for r in rows if r["of_fewer"] is not None), key=lambda r: r["of_fewer"])
    unfair = max(rows, key=lambda r: r["spread"])
    (fast0, slow0), (fast1, slow1) = budget["spans"]
    add(f"- From 2 callers on, never below 0.8× the best at fewer callers: {at_least(worst['of_fewer'], 0.8)}, "
        f"lowest at {worst['threads']} callers.")
    add(f"- A bare round trip between two of these CPUs (the spin ping-pong of figure 4, on each pair) took "
        f"{fast0:.0f}–{slow0:.0f} ns before the runs and {fast1:.0f}–{slow1:.0f} ns after.")
    if worst["of_fewer"] < 0.8 and budget["uneven"] > 1.5:
        add(f"  The CPUs are not alike: a call moves its line between the main thread's CPU and its caller's, so "
            f"which CPUs the scheduler gives them, {budget['uneven']:.1f}× apart in round trip, decides a rate as "
            f"much as the number of callers does (the main thread's CPU per call follows it); the bound measured "
            f"here is {worst['of_fewer']:.2f}×.")
    add(f"- Busiest to least busy caller at most 2.5×: {at_most(unfair['spread'], 2.5)}, "
        f"widest at {unfair['threads']} callers.")
    add("")
    return worst, unfair


def write(path, facts, instr, minimal_guard, allocs, native, primitive, pingpong_result, direct, peers, deferred,
          throughput):
    L = []
    add = L.append
    add("# Benchmark report")
    add("")
    add("Written by `make bench` (`bench/report.py`) into the build tree; how each figure is taken is in "
        "`bench/README.md`. Every figure is a ratio against a baseline measured in the same run, and every "
        "verdict is computed from the figures of this run.")
    add("")
    add("| Machine | |")
    add("|---|---|")
    for k, v in facts:
        add(f"| {k} | {v} |")
    add("")

    # ---- 1. instructions
    add("## 1. Instructions per framed call, direct path (callgrind)")
    add("")
    add(f"{CALLS} calls after warm-up, against a hand-written forwarder making the same host calls in the same "
        "order. *With host and driver* counts everything executed in the loop (the null host and the benchmark "
        "driver included) for both; *own* leaves those out. The guard is its entry (`velkor_guard_*`, or "
        "`RunGuarded` where there is none) with what it calls, minus the body.")
    add("")
    add("| Method | Library, own | Forwarder, own | Library, with host and driver | Forwarder, with host and "
        "driver | Ratio (target ≤ 1.5×) | Guard |")
    add("|---|---:|---:|---:|---:|---|---:|")
    for r in instr:
        add(f"| {r['label']} | {r['lib']:.0f} | {r['fwd']:.0f} | {r['lib_all']:.0f} | {r['fwd_all']:.0f} | "
            f"{at_most(r['lib_all'] / r['fwd_all'], 1.5)} | {r['guard']:.0f} |")
    add("")
    worst_instr = max(instr, key=lambda r: r["lib_all"] / r["fwd_all"])
    h = instr[0]
    add(f"- The guard of `h` is {h['guard']:.0f} of the library's own {h['lib']:.0f} instructions; the "
        f"library less its guard would be {(h['lib_all'] - h['guard']) / h['fwd_all']:.2f}× the forwarder. A "
        f"minimal `sigsetjmp` guard around the forwarder (`Forward_h_MinimalGuard`) costs {minimal_guard:.0f}.")
    add("")

    # ---- 2. allocations
    add("## 2. Heap allocations per framed call (allocation hook, null host)")
    add("")
    add("The benchmark executable's `malloc` family counts every allocation in the process around 100000 calls; "
        "the null host allocates nothing once running, so every count is the library's. Target: 0 on every path.")
    add("")
    add("| Path | " + " | ".join(label for _, label in CASES) + " |")
    add("|---|" + "---:|" * len(CASES))
    for route in ("direct", "deferred-inline", "deferred-thread"):
        cells = [next(f"{a['per_call']:.0f}" for a in allocs if a["path"] == route and a["case"] == case)
                 for case, _ in CASES]
        add(f"| {route} | " + " | ".join(cells) + " |")
    most_allocs = max(a["per_call"] for a in allocs)
    add("")
    add(f"- Target: {zero(most_allocs)}. In a JVM (per-thread counter preloaded, sections 3 and 4): "
        f"{direct['mallocs']:.4f} per direct call on the main thread; per deferred call "
        f"{deferred['caller_mallocs']:.4f} on the calling thread and {deferred['main_mallocs']:.4f} on the main "
        f"thread (the counter saw {deferred['caller_total']:.0f} allocations on the calling thread over a whole "
        f"run, so it is in effect).")
    add("")

    # ---- 3. JVM direct
    ratio3 = direct["h"] / direct["empty"]
    free_host = direct["empty"] + native["lib"] - native["empty"]
    add("## 3. JVM: `h` on the host main thread against an empty native method")
    add("")
    add("| Figure | Value |")
    add("|---|---:|")
    add(f"| `h` on the host main thread (inside `Host.onMainThread`) | {direct['h']:.1f} ns |")
    add(f"| empty native method, same shape, same thread | {direct['empty']:.1f} ns |")
    add(f"| ratio (target ≤ 3×) | {at_most(ratio3, 3)} |")
    add(f"| Java heap bytes per call (`getCurrentThreadAllocatedBytes`) | {direct['bytes']:.4f} |")
    add("")
    add(f"- The library alone, outside the JVM against the null host (`bench_calls time`): `h` {native['lib']:.1f} ns, "
        f"the forwarder {native['fwd']:.1f} ns, a function that does nothing {native['empty']:.1f} ns. With a "
        f"host that cost nothing, `h` in the JVM would take about {free_host:.0f} ns, "
        f"{free_host / direct['empty']:.1f}× the empty native; the host layer's share of this run is "
        f"{max(0.0, direct['h'] - free_host):.0f} ns.")
    add("- Median of " + str(len(direct["runs"])) + " JVM runs, each the median of 15 rounds of 200000 calls; "
        "runs (h, empty ns): " + ", ".join(f"({h:.0f}, {e:.1f})" for h, e in direct["runs"]) + ".")
    add("")
    add(f"### Against what a program could use instead, on JDK {peers['java_version']}")
    add("")
    add("The same host operation (the slot function behind `h`, on the host main thread) reached three ways in one "
        "JVM, in rounds of alternating order. Each ratio is the peer's time over the library's.")
    add("")
    add("| Way | What it does per call | ns per call | × the library |")
    add("|---|---|---:|---:|")
    add(f"| the library's `h` | the guard against native faults, the main-thread test, `IsInstanceOf` and the "
        f"tag read through JNI, the call counted, the slot function, the status checked in C++ and a "
        f"`VelkException` with the host's message | {peers['h']:.1f} | 1.00 |")
    if peers["has_ffm"]:
        add(f"| FFM downcall (`java.lang.foreign`) | the slot function at its address; the handle made in Java "
            f"from the tag, the status checked in Java and a `VelkException` thrown there; no guard, no hand-over, "
            f"no main-thread test | {peers['ffm']:.1f} | {peers['ffm_ratio']:.2f} |")
    else:
        add("| FFM downcall | not measured: no JDK 22 or newer was found besides the default (the build looks "
            "under `/usr/lib/jvm`, as for the second JDK of the Java suites) | — | — |")
    add(f"| JNA 5.13 direct mapping | the same as FFM, through a `native` method that JNA registers by name (the "
        f"slot function is not exported, so the bench library's symbol jumps to it) | {peers['jna']:.1f} | "
        f"{peers['jna_ratio']:.2f} |")
    add(f"| empty native method | nothing | {peers['empty']:.1f} | {peers['empty'] / peers['h']:.2f} |")
    add("")
    add("- Runs (h, JNA, FFM ns): " + ", ".join(f"({h:.1f}, {j:.1f}, {f:.1f})" for h, j, f in peers["runs"]) + ".")
    add("")

    # ---- 4. deferred
    same, spin = pingpong_result[primitive], pingpong_result["spin"]
    ratio4 = statistics.median(deferred["spin_ratios"])
    ratio4_same = statistics.median(deferred["pair_ratios"])
    tail = deferred["p99"] / deferred["median"]
    add("## 4. Deferred round trip from a Java thread")
    add("")
    add(f"The host's hand-over, as built: {PINGPONGS[primitive]}. Each baseline is a bare "
        "two-thread C++ ping-pong (`bench_pingpong`) on the same two CPUs as the JVM run it is compared with.")
    add("")
    add("| Figure | Median | p99 |")
    add("|---|---:|---:|")
    add(f"| deferred `h` from a Java thread | {deferred['median']:.0f} ns | {deferred['p99']:.0f} ns |")
    for mode, text in PINGPONGS.items():
        mark = " — the host's primitive" if mode == primitive else ""
        add(f"| ping-pong: {text}{mark} | {pingpong_result[mode]['median']:.0f} ns | "
            f"{pingpong_result[mode]['p99']:.0f} ns |")
    add("")
    add(f"- Median against the spin floor on the same CPU pair (target ≤ 1.3×): {at_most(ratio4, 1.3)}; per pair "
        + ", ".join(f"{r:.2f}" for r in deferred["spin_ratios"]) + f". Against the same-primitive ping-pong: "
        f"{ratio4_same:.2f}×.")
    add(f"- p99 against the median (target ≤ 3×): {at_most(tail, 3)}; p99.9 {deferred['p999']:.0f} ns.")
    add(f"- The host's hand-over alone (`MainThread::Run` with an empty task, same threads, same run): "
        f"{deferred['handover']:.0f} ns, {deferred['handover'] / spin['median']:.2f}× the spin floor; the "
        f"deferred `h` is {deferred['call_share']:.2f}× that hand-over.")
    add(f"- The same hand-over with the main thread reading one word the caller has just written, as a deferred "
        f"call reads its receiver through the handle in the caller's frame: {deferred['handover_reading']:.0f} ns, "
        f"{deferred['handover_reading'] / deferred['handover']:.2f}× the empty hand-over and "
        f"{deferred['handover_reading'] / spin['median']:.2f}× the spin floor.")
    add(f"- Toward 2× the spin floor: the deferred `h` is {ratio4:.2f}× it.")
    add(f"- Java heap bytes per deferred call: {deferred['bytes']:.4f}.")
    add("- Runs (median, p99 ns): " + ", ".join(f"({m:.0f}, {p:.0f})" for m, p in deferred["runs"]) +
        "; ping-pong medians " + "; ".join(f"{mode} " + ", ".join(f"{m:.0f}" for m in pingpong_result[mode]["runs"])
                                          for mode in PINGPONGS) + ".")
    add("")

    add("### Against handing the call over in Java")
    add("")
    add("The same `h`, run on the host main thread's direct path but handed there by Java code, from one calling "
        "thread on the same CPU pair, in the same JVM runs. Each ratio is the peer's median round trip over the "
        "library's deferred `h`.")
    add("")
    add("| Way | What it does per call | Median | × the library |")
    add("|---|---|---:|---:|")
    add(f"| the library's deferred `h` | the caller's slot, one cache line each way; references through the slot's "
        f"`Object[]` | {deferred['median']:.0f} ns | 1.00 |")
    add(f"| `Host.onMainThread(bar::h)` | a Java task through the same slot: a global reference to the task, the "
        f"interrupt passed back, the result boxed | {deferred['on_main']:.0f} ns | "
        f"{deferred['on_main'] / deferred['median']:.2f} |")
    add(f"| `CompletableFuture.supplyAsync(bar::h, mainThreadExecutor).join()` | a `LinkedBlockingQueue` served by "
        f"a task of `Host.onMainThread` that keeps the host main thread (no other hand-over meanwhile); the caller "
        f"parks in `join` and is unparked | {deferred['future']:.0f} ns | "
        f"{deferred['future'] / deferred['median']:.2f} |")
    add("")

    # ---- 5. throughput
    add("## 5. Deferred throughput against the number of calling threads")
    add("")
    add("All calls funnel through the one host main thread. The JVM is held to each CPU budget in turn, the "
        "2, 4 and 8 CPUs closest to each other by a bare round trip when the runs began "
        "(`sched_setaffinity`, as `taskset` does) and goes through every caller count; each rate is the median of its "
        "rounds, taken against the best rate at fewer callers on the same budget. *Main thread on CPU* is its CPU "
        "time over the wall time.")
    add("")
    add("![deferred throughput](throughput.png)")
    add("")
    verdicts = {n: throughput_section(add, n, budget) for n, budget in sorted(throughput.items())}

    # ---- summary, right after the machine table
    summary = [
        "## Summary",
        "",
        "| Target | Verdict |",
        "|---|---|",
        f"| 1a. Library instructions for `h` ≤ 1.5× the forwarder, with host and driver | "
        f"{at_most(h['lib_all'] / h['fwd_all'], 1.5)} |",
        f"| 1b. Every benchmarked method ≤ 1.5× its forwarder, same basis | "
        f"{at_most(worst_instr['lib_all'] / worst_instr['fwd_all'], 1.5)}, worst {worst_instr['label']} |",
        f"| 1c. 0 heap allocations per call, direct and deferred | {zero(most_allocs)} |",
        f"| 2. `h` on the main thread in the JVM ≤ 3× an empty native method | {at_most(ratio3, 3)} |",
        f"| 3a. Deferred median ≤ 1.3× the spin floor on the same CPU pair | {at_most(ratio4, 1.3)} |",
        f"| 3b. Deferred p99 ≤ 3× its median | {at_most(tail, 3)} |",
    ]
    for n, (worst, unfair) in verdicts.items():
        uneven = throughput[n]["uneven"]
        where = f", on CPUs {uneven:.1f}× apart in round trip" if worst["of_fewer"] < 0.8 and uneven > 1.5 else ""
        summary.append(f"| 4. {n} CPUs: throughput from 2 callers on ≥ 0.8× the best at fewer callers | "
                       f"{at_least(worst['of_fewer'], 0.8)} at {worst['threads']} callers{where} |")
    for n, (worst, unfair) in verdicts.items():
        summary.append(f"| 5. {n} CPUs: busiest to least busy caller ≤ 2.5× | {at_most(unfair['spread'], 2.5)} at "
                       f"{unfair['threads']} callers |")
    summary.append(f"| 6. Deferred median toward 2× the spin floor (reported) | {ratio4:.2f}× |")
    peer_cells = [f"JNA {peers['jna_ratio']:.2f}×"]
    peer_cells.insert(0, f"FFM {peers['ffm_ratio']:.2f}×" if peers["has_ffm"] else "FFM not measured (no JDK 22+)")
    summary.append("| 7. Peers of the direct call, their time over the library's (reported) | "
                   + ", ".join(peer_cells) + " |")
    summary.append(f"| 8. Peers of the hand-over, their round trip over the library's (reported) | "
                   f"`Host.onMainThread` {deferred['on_main'] / deferred['median']:.2f}×, `CompletableFuture` "
                   f"{deferred['future'] / deferred['median']:.2f}× |")
    summary.append("")
    at = L.index("## 1. Instructions per framed call, direct path (callgrind)")
    L[at:at] = summary
    with open(path, "w") as f:
        f.write("\n".join(L) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True, help="folder in the build tree for REPORT.md and throughput.png")
    parser.add_argument("--java", default=shutil.which("java"))
    parser.add_argument("--peer-java", help="the JVM of the peers' run (the newest, for FFM)")
    parser.add_argument("--jna", required=True, help="JNA's jar")
    parser.add_argument("--ffm", default="", help="the FFM peer's jar, empty where no JDK has FFM")
    parser.add_argument("--throughput-rounds", type=int, default=5)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=1.0)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    with tempfile.TemporaryDirectory() as workdir:
        instr, minimal_guard = instructions(args.build, workdir)
        allocs = allocations(args.build)
        native = native_times(args.build, 3)
        jvm = Jvm(args.build, args.java, [args.jna])
        direct = jvm_direct(jvm, args.runs)
        peers = jvm_peers(Jvm(args.build, args.peer_java or args.java, [args.jna, args.ffm]), max(1, min(3, args.runs)))
        # In each run the JVM's calling thread and host main thread, and the
        # two threads of each baseline, are held to the same two CPUs, a new
        # pair each run: a round trip depends mostly on where its two threads
        # sit, so only a ratio taken on one pair means anything.
        usable = sorted(os.sched_getaffinity(0))
        primitive = host_primitive(args.build)
        pp = {mode: {"runs": []} for mode in PINGPONGS}
        deferred_runs = []
        pair_ratios = []
        spin_ratios = []
        for i in range(args.runs):
            pair = (usable[(2 * i) % len(usable)], usable[(2 * i + 1) % len(usable)])
            one = pingpong(args.build, 1, 200000, pair=pair)
            for mode in PINGPONGS:
                pp[mode]["runs"].append(one[mode])
            deferred_runs.append(jvm_deferred(jvm, 1, pair=pair))
            pair_ratios.append(deferred_runs[-1]["median"] / one[primitive]["median"])
            spin_ratios.append(deferred_runs[-1]["median"] / one["spin"]["median"])
        pingpong_result = {mode: {"median": statistics.median(r["median"] for r in pp[mode]["runs"]),
                                  "p99": statistics.median(r["p99"] for r in pp[mode]["runs"]),
                                  "runs": [r["median"] for r in pp[mode]["runs"]]} for mode in pp}
        deferred = {k: statistics.median(d[k] for d in deferred_runs)
                    for k in ("median", "p99", "p999", "bytes", "caller_mallocs", "main_mallocs", "caller_total",
                              "handover", "handover_reading", "on_main", "future", "call_share")}
        deferred["runs"] = [d["runs"][0] for d in deferred_runs]
        deferred["pair_ratios"] = pair_ratios
        deferred["spin_ratios"] = spin_ratios
        pairs_before = pair_round_trips(args.build, usable)
        throughput = jvm_throughput(jvm, cpu_budgets(usable, pairs_before), args.throughput_rounds, args.seconds)
        pairs_after = pair_round_trips(args.build, usable)
        for budget in throughput.values():
            spans = [pair_span(p, budget["cpus"]) for p in (pairs_before, pairs_after)]
            budget["spans"] = spans
            budget["uneven"] = max(slow / fast if fast else 1.0 for fast, slow in spans)
        os.makedirs(args.out, exist_ok=True)
        plot(throughput, os.path.join(args.out, "throughput.png"), workdir)
        report = os.path.join(args.out, "REPORT.md")
        write(report, machine(), instr, minimal_guard, allocs, native, primitive, pingpong_result, direct, peers,
              deferred, throughput)
    with open(report) as f:
        print(f.read())
    print(f"Written to {report}")


if __name__ == "__main__":
    main()
