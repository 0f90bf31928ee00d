"""Runs every benchmark and writes bench/REPORT.md and bench/throughput.png.

Each figure is a ratio against a baseline measured in the same run: these
machines are shared and noisy, so absolute times alone mean little."""

import argparse
import datetime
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
    """The guard: RunGuarded with what it calls (sigsetjmp) minus the body it runs."""
    guard = lambda ob, fn: fn.startswith("velkor::bridge::RunGuarded(")
    body = lambda ob, fn: fn.startswith("velkor::bridge::RunGuarded<")
    return (profile.inclusive(guard) - profile.calls_from_to(guard, body)) / CALLS


def exported_self(profile):
    return profile.self_where(lambda ob, fn: fn.startswith("Java_velkor_cadcaeprep_")) / CALLS


def instructions(build, workdir):
    bench = os.path.join(build, "bin", "bench_calls")
    rows = []
    for case, label in CASES:
        lib = count(bench, case, "lib", workdir)
        fwd = count(bench, case, "fwd", workdir)
        rows.append({
            "case": case, "label": label,
            "lib": lib.self_where(own) / CALLS, "fwd": fwd.self_where(own) / CALLS,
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
    "spinwait": "spin up to 50 µs (with CPUs to spare), then a futex sleep; a wake only for a sleeping caller",
    "spin": "both sides spin (the floor)",
}


def host_primitive(source):
    """The wake-up primitive of the host main thread's handoff, read from its source."""
    with open(os.path.join(source, "host", "main_thread.cpp")) as f:
        text = f.read()
    return "spinwait" if "SpinUntil" in text and "FUTEX_PRIVATE_FLAG" in text else "wait"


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
    def __init__(self, build, java):
        self.build = build
        self.java = java
        jars = [os.path.join(build, "bench", "velkorbench.jar"), os.path.join(build, "java", "velkor.jar"),
                os.path.join(build, "java", "velkor-host.jar")]
        self.base = [java, f"-Dvelkor.library.dir={os.path.join(build, 'lib')}",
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
        "call_share": statistics.median(s["median_ns"] / s["handover_median_ns"] for s in samples),
        "runs": [(s["median_ns"], s["p99_ns"]) for s in samples],
    }


THREADS = [1, 2, 4, 8, 16]


def jvm_throughput(jvm, runs, seconds):
    per_threads = {t: [] for t in THREADS}
    for _ in range(runs):
        for kind, f in jvm.run("throughput", *THREADS, seconds):
            if kind == "throughput":
                per_threads[int(f["threads"])].append(f)
    rows = []
    for t in THREADS:
        s = per_threads[t]
        rows.append({
            "threads": t,
            "rate": statistics.median(x["calls_per_s"] for x in s),
            "low": min(x["calls_per_s"] for x in s),
            "high": max(x["calls_per_s"] for x in s),
            "spread": statistics.median(x["max_thread"] / max(x["min_thread"], 1) for x in s),
            "service_ns": statistics.median(x["main_cpu_ns_per_call"] for x in s),
        })
    return rows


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


def verdict(ok):
    return "met" if ok else "**not met**"


def plot(rows, ceiling, path, workdir):
    data = os.path.join(workdir, "throughput.dat")
    with open(data, "w") as f:
        for r in rows:
            f.write(f"{r['threads']} {r['rate'] / 1e3:.1f} {ceiling / 1e3:.1f} {0.8 * ceiling / 1e3:.1f} "
                    f"{r['low'] / 1e3:.1f} {r['high'] / 1e3:.1f}\n")
    script = f"""
set terminal pngcairo size 900,560 font ",11" noenhanced
set output "{path}"
set title "Deferred BeamSectionBar_impl.h: aggregate throughput through the host main thread"
set xlabel "calling Java threads"
set ylabel "calls per second (thousands)"
set logscale x 2
set xrange [0.85:19]
set xtics (1, 2, 4, 8, 16)
set yrange [0:*]
set grid
set key outside bottom center horizontal
plot "{data}" using 1:2:5:6 with yerrorlines lw 2 pt 7 title "measured (median, lowest to highest run)", \\
     "{data}" using 1:3 with lines dt 2 lw 2 title "ceiling: 1 / main-thread service time", \\
     "{data}" using 1:4 with lines dt 3 lw 1 title "0.8 x ceiling"
"""
    try:
        subprocess.run(["gnuplot"], input=script, text=True, check=True)
    except subprocess.CalledProcessError:
        # Without the cairo terminal, fall back to the plain PNG one.
        subprocess.run(["gnuplot"], input=script.replace("pngcairo", "png"), text=True, check=True)


def write(path, facts, instr, minimal_guard, allocs, native, primitive, pingpong_result, direct, deferred, throughput,
          ceiling):
    L = []
    add = L.append
    add("# Benchmark report")
    add("")
    add("Written by `make bench` (`bench/report.py`); how each figure is taken, and what was found where a target "
        "is missed, is in `bench/README.md`. Every figure is a ratio against a baseline measured in the same run.")
    add("")
    add("| Machine | |")
    add("|---|---|")
    for k, v in facts:
        add(f"| {k} | {v} |")
    add("")

    add("## 1. Instructions per framed call, direct path (callgrind)")
    add("")
    add(f"The library's own instructions per call (everything but the null host and the benchmark loop, "
        f"libc's `__sigsetjmp` included), {CALLS} calls after warm-up, against a hand-written forwarder making "
        "the same host calls in the same order. The guard is `RunGuarded` with what it calls, minus the body.")
    add("")
    add("| Method | Library | Forwarder | Ratio (target ≤ 1.5×) | Guard | Forwarder in the cheapest guard | Ratio to it |")
    add("|---|---:|---:|---:|---:|---:|---:|")
    for r in instr:
        floor = r["fwd"] + minimal_guard
        add(f"| {r['label']} | {r['lib']:.0f} | {r['fwd']:.0f} | {r['lib'] / r['fwd']:.2f}× — "
            f"{verdict(r['lib'] <= 1.5 * r['fwd'])} | {r['guard']:.0f} ({r['guard'] / r['lib']:.0%}) | "
            f"{floor:.0f} | {r['lib'] / floor:.2f}× — {verdict(r['lib'] <= 1.5 * floor)} |")
    add("")
    g = instr[0]["guard"]
    add(f"The guard alone (`RunGuarded` with `__sigsetjmp`) is {g:.0f} instructions, more than half a forwarder "
        f"({instr[0]['fwd']:.0f}), so the 1.5× target against the bare forwarder cannot hold with any guard on a "
        f"call this small. The cheapest guard that meets the same fault rules (`sigsetjmp(…, 0)`, a thread-local "
        f"guard stack push and pop, a catch that offers the exception to the filter: `Forward_h_MinimalGuard`, "
        f"counted as the wrapped forwarder less the bare one) costs {minimal_guard:.0f}; the library's guard with "
        f"its exported function's own {instr[0]['exported']:.0f} costs {g + instr[0]['exported']:.0f} "
        f"({(g + instr[0]['exported']) / minimal_guard:.2f}×). Against the forwarder inside that cheapest guard, "
        f"the fairest floor for a guarded call, "
        + ("every method is within 1.5×." if all(r["lib"] <= 1.5 * (r["fwd"] + minimal_guard) for r in instr)
           else "not every method is within 1.5×."))
    add("")

    add("## 2. Heap allocations per framed call (allocation hook, null host)")
    add("")
    add("The benchmark executable's `malloc` family counts every allocation in the process (library, null host, "
        "C++ runtime) around 100000 calls; the null host allocates nothing once running, so every count is the "
        "library's. Target: 0 on every path.")
    add("")
    add("| Path | " + " | ".join(label for _, label in CASES) + " |")
    add("|---|" + "---:|" * len(CASES))
    for route in ("direct", "deferred-inline", "deferred-thread"):
        cells = [next(f"{a['per_call']:.0f}" for a in allocs if a["path"] == route and a["case"] == case)
                 for case, _ in CASES]
        add(f"| {route} | " + " | ".join(cells) + " |")
    all_zero = all(a["per_call"] == 0 for a in allocs)
    add("")
    add(f"Target {verdict(all_zero)}. The host layer's own allocations, in a JVM (per-thread counter preloaded, "
        f"section 3 and 4 runs): {direct['mallocs']:.4f} per direct call on the main thread; per deferred call "
        f"{deferred['caller_mallocs']:.4f} on the calling thread and {deferred['main_mallocs']:.4f} on the main "
        f"thread (the JVM's own allocations on these threads included; the counter saw "
        f"{deferred['caller_total']:.0f} allocations on the calling thread over a whole run, so it is in effect).")
    add("")

    add("## 3. JVM: `h` on the host main thread against an empty native method")
    add("")
    ratio3 = direct["h"] / direct["empty"]
    add("| Figure | Value |")
    add("|---|---:|")
    add(f"| `h` on the host main thread | {direct['h']:.1f} ns |")
    add(f"| empty native method, same shape, same thread | {direct['empty']:.1f} ns |")
    add(f"| ratio (target ≤ 2×) | {ratio3:.1f}× — {verdict(ratio3 <= 2)} |")
    add(f"| Java heap bytes per call (`getCurrentThreadAllocatedBytes`) | {direct['bytes']:.4f} |")
    add("")
    free_host = direct["empty"] + native["lib"] - native["empty"]
    add(f"What the library can reach with any host: outside the JVM, against the null host, a direct `h` takes "
        f"{native['lib']:.1f} ns, the forwarder {native['fwd']:.1f} ns and a function that does nothing "
        f"{native['empty']:.1f} ns (`bench_calls time`). With a host that cost nothing, `h` in the JVM would take "
        f"about {free_host:.0f} ns ({free_host / direct['empty']:.1f}× the empty native), and a bare forwarder "
        f"{direct['empty'] + native['fwd'] - native['empty']:.0f} ns: the 2× target leaves room for about "
        f"{direct['empty']:.0f} ns, less than the guard alone. The remaining "
        f"{direct['h'] - free_host:.0f} ns are the host layer's.")
    add("")
    add("Median of " + str(len(direct["runs"])) + " JVM runs, each the median of 15 rounds of 200000 calls; runs (h, empty ns): "
        + ", ".join(f"({h:.0f}, {e:.1f})" for h, e in direct["runs"]) + ".")
    add("")

    add("## 4. Deferred round trip from a Java thread")
    add("")
    same, spin = pingpong_result[primitive], pingpong_result["spin"]
    ratio4 = statistics.median(deferred["pair_ratios"])
    tail = deferred["p99"] / deferred["median"]
    add(f"The host's `RunAsDeferred` hands calls to its main thread with: {PINGPONGS[primitive]} "
        f"(read from `host/main_thread.cpp`). Each baseline is a bare two-thread C++ ping-pong (`bench_pingpong`).")
    add("")
    add("| Figure | Median | p99 |")
    add("|---|---:|---:|")
    add(f"| deferred `h` from a Java thread | {deferred['median']:.0f} ns | {deferred['p99']:.0f} ns |")
    for mode, text in PINGPONGS.items():
        mark = " — the host's primitive" if mode == primitive else ""
        add(f"| ping-pong: {text}{mark} | {pingpong_result[mode]['median']:.0f} ns | {pingpong_result[mode]['p99']:.0f} ns |")
    add("")
    add(f"- Median against the same-primitive ping-pong: {ratio4:.2f}× (target ≤ 1.5×) — {verdict(ratio4 <= 1.5)}: "
        f"the median of the ratios taken on each pair of CPUs ("
        + ", ".join(f"{r:.2f}" for r in deferred["pair_ratios"]) + f"); against the spin floor: "
        f"{deferred['median'] / spin['median']:.1f}×.")
    add(f"- p99 against the median: {tail:.2f}× (target ≤ 3×) — {verdict(tail <= 3)}; p99.9 {deferred['p999']:.0f} ns.")
    add(f"- Where it goes: the host's hand-over alone (`MainThread::Run` with an empty task, from the same thread "
        f"to the same main thread in the same run) takes {deferred['handover']:.0f} ns, "
        f"{deferred['handover'] / same['median']:.1f}× the ping-pong; the deferred `h` takes "
        f"{deferred['call_share']:.1f}× that hand-over in the same run, the rest being the call itself on both "
        f"threads.")
    add(f"- Java heap bytes per deferred call: {deferred['bytes']:.4f}.")
    add("")
    add("Medians over separate runs: JVM runs (median, p99 ns) " +
        ", ".join(f"({m:.0f}, {p:.0f})" for m, p in deferred["runs"]) + "; ping-pong medians " +
        "; ".join(f"{mode} " + ", ".join(f"{m:.0f}" for m in pingpong_result[mode]["runs"]) for mode in PINGPONGS) +
        ". In each run the two threads of the JVM call and of each baseline were held to the same two CPUs, a "
        "new pair each run; round trips vary by up to 3× from pair to pair, with where the virtual CPUs sit.")
    add("")

    add("## 5. Deferred throughput against the number of calling threads")
    add("")
    add(f"All calls funnel through the one host main thread. Ceiling = 1 / its per-call service time, the lowest "
        f"main-thread CPU time per call seen at any thread count ({1e9 / ceiling:.0f} ns): {ceiling:,.0f} calls/s. "
        f"A main thread that spins while its queue is empty counts that spinning as CPU time, so this service "
        f"time is an upper bound and the ceiling a lower one. For scale, the direct path of section 3 alone "
        f"would allow {1e9 / direct['h']:,.0f} calls/s.")
    add("")
    add("![deferred throughput](throughput.png)")
    add("")
    add("| Threads | Calls/s | × ceiling | Main-thread CPU per call | Max/min per thread |")
    add("|---:|---:|---:|---:|---:|")
    for r in throughput:
        add(f"| {r['threads']} | {r['rate']:,.0f} | {r['rate'] / ceiling:.2f} | {r['service_ns']:.0f} ns | {r['spread']:.2f} |")
    add("")
    rates = [r["rate"] for r in throughput]
    no_fall = all(b >= 0.95 * a for a, b in zip(rates, rates[1:]))
    near = all(r["rate"] >= 0.8 * ceiling for r in throughput if r["threads"] >= 2)
    fair = all(r["spread"] <= 2 for r in throughput)
    add(f"- Does not fall as threads are added (within 5% noise): {verdict(no_fall)}.")
    add(f"- ≥ 0.8× ceiling from 2 threads on: {verdict(near)}.")
    add(f"- Per-thread counts within 2× of each other: {verdict(fair)}.")
    add("")
    # The summary goes right after the machine table.
    worst = max(r["lib"] / r["fwd"] for r in instr)
    worst_guarded = max(r["lib"] / (r["fwd"] + minimal_guard) for r in instr)
    summary = [
        "## Summary",
        "",
        "| Target | Measured | Verdict | Where the rest goes (details in `bench/README.md`) |",
        "|---|---|---|---|",
        f"| 1. library instructions ≤ 1.5× the forwarder, direct path | up to {worst:.2f}× "
        f"(up to {worst_guarded:.2f}× the forwarder inside the cheapest guard) | {verdict(worst <= 1.5)} | "
        f"the guard alone is {instr[0]['guard']:.0f} instructions against a {instr[0]['fwd']:.0f}-instruction "
        f"forwarder; the library's guard is {(instr[0]['guard'] + instr[0]['exported']) / minimal_guard:.2f}× "
        f"the cheapest one |",
        f"| 2. no heap allocation per call, direct and deferred | "
        f"{max(a['per_call'] for a in allocs):.0f} per call | {verdict(all_zero)} | |",
        f"| 3. `h` on the main thread ≤ 2× an empty native method | {ratio3:.1f}× | {verdict(ratio3 <= 2)} | "
        f"the library with a host that costs nothing would be {free_host / direct['empty']:.1f}×; the rest is "
        f"the host layer's checks and lookups |",
        f"| 4a. deferred median ≤ 1.5× the same-primitive ping-pong | {ratio4:.2f}× | {verdict(ratio4 <= 1.5)} | "
        f"a call moves more cache lines between the two threads than a ping-pong's two |",
        f"| 4b. deferred p99 ≤ 3× its median | {tail:.2f}× | {verdict(tail <= 3)} | |",
        f"| 5. throughput does not fall with threads, ≥ 0.8× ceiling from 2 threads, fair within 2× | "
        f"{min(r['rate'] / ceiling for r in throughput if r['threads'] >= 2):.2f}× ceiling at worst, "
        f"spread up to {max(r['spread'] for r in throughput):.2f}× | {verdict(no_fall and near and fair)} | "
        f"callers beyond the spare CPUs sleep, and each of their calls costs the main thread a futex wake |",
        "",
    ]
    at = L.index("## 1. Instructions per framed call, direct path (callgrind)")
    L[at:at] = summary
    with open(path, "w") as f:
        f.write("\n".join(L))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True, help="folder for REPORT.md and throughput.png")
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--java", default=shutil.which("java"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=1.0)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    with tempfile.TemporaryDirectory() as workdir:
        instr, minimal_guard = instructions(args.build, workdir)
        allocs = allocations(args.build)
        native = native_times(args.build, 3)
        jvm = Jvm(args.build, args.java)
        direct = jvm_direct(jvm, args.runs)
        # In each run the JVM's calling thread and host main thread, and the
        # two threads of each baseline, are held to the same two CPUs, a new
        # pair each run: a round trip depends mostly on where its two threads
        # sit, so only a ratio taken on one pair means anything.
        usable = sorted(os.sched_getaffinity(0))
        pp = {mode: {"runs": []} for mode in PINGPONGS}
        deferred_runs = []
        pair_ratios = []
        for i in range(args.runs):
            pair = (usable[(2 * i) % len(usable)], usable[(2 * i + 1) % len(usable)])
            one = pingpong(args.build, 1, 200000, pair=pair)
            for mode in PINGPONGS:
                pp[mode]["runs"].append(one[mode])
            deferred_runs.append(jvm_deferred(jvm, 1, pair=pair))
            pair_ratios.append(deferred_runs[-1]["median"] / one[host_primitive(args.source)]["median"])
        pingpong_result = {mode: {"median": statistics.median(r["median"] for r in pp[mode]["runs"]),
                                  "p99": statistics.median(r["p99"] for r in pp[mode]["runs"]),
                                  "runs": [r["median"] for r in pp[mode]["runs"]]} for mode in pp}
        deferred = {k: statistics.median(d[k] for d in deferred_runs)
                    for k in ("median", "p99", "p999", "bytes", "caller_mallocs", "main_mallocs", "caller_total",
                              "handover", "call_share")}
        deferred["runs"] = [d["runs"][0] for d in deferred_runs]
        deferred["pair_ratios"] = pair_ratios
        throughput = jvm_throughput(jvm, args.runs, args.seconds)
        ceiling = 1e9 / min(r["service_ns"] for r in throughput)
        os.makedirs(args.out, exist_ok=True)
        plot(throughput, ceiling, os.path.join(args.out, "throughput.png"), workdir)
        report = os.path.join(args.out, "REPORT.md")
        write(report, machine(), instr, minimal_guard, allocs, native, host_primitive(args.source), pingpong_result, direct, deferred, throughput, ceiling)
    with open(report) as f:
        print(f.read())


if __name__ == "__main__":
    main()
