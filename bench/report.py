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


def run(command, **kwargs):
    print("+", " ".join(command), flush=True)
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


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


# ---------------------------------------------------------------- ping-pong

def pingpong(build, runs, round_trips):
    bench = os.path.join(build, "bin", "bench_pingpong")
    result = {}
    for mode in ("wait", "spin"):
        samples = [fields(run([bench, mode, str(round_trips)])) for _ in range(runs)]
        result[mode] = {
            "median": statistics.median(s["median_ns"] for s in samples),
            "p99": statistics.median(s["p99_ns"] for s in samples),
            "runs": [s["median_ns"] for s in samples],
        }
    return result
