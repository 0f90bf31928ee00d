"""Fails on GNU-only syntax in the given folders, as the MSVC build compiles them.

clang-cl accepts GNU attributes and builtins without a word where cl.exe refuses
them or, for [[gnu::...]], ignores them. So each translation unit of the build
is preprocessed with its own compile command (/E, keeping the #defines), and
the lines that come from the folders are read as they are written: a line the
build leaves out (another platform's branch, a POSIX-only file) is not read,
and a system header's macro that expands to a builtin is the system's own
affair. A macro of the folders' own is read where it is defined. What is
grammar rather than a word (statement expressions, case ranges, ...) is left
to clang's -Wgnu on the same sources, an error with the presets.

usage: gnu_syntax.py BUILD_DIR SOURCE_ROOT FOLDER... [--tu SOURCE] [--expect-tagged]
  --tu SOURCE      preprocess SOURCE alone, with the flags of the build's first C++ unit
  --expect-tagged  succeed only when exactly the lines tagged "// gnu-only" are reported
"""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

WORDS = re.compile("|".join([
    r"\b__attribute(__)?\b",
    r"\[\[[^\]]*\b(gnu|clang)\s*::",
    r"\b__builtin_\w+",
    r"\b__(sync|atomic)_\w+",
    r"\b(__)?typeof(__)?\b",
    r"\b(__)?asm(__)?\b",
    r"\b__(extension|inline|restrict|volatile|alignof|const|signed|label)__\b",
    r"\b__(auto_type|thread|int128|float128)\b",
    r"\b__PRETTY_FUNCTION__\b",
    r"\b__has_(builtin|attribute)\b",
    r"^\s*#\s*pragma\s+(GCC|clang)\b",
    r"\b_Pragma\s*\(\s*\"\s*(GCC|clang)\b",
]))
MARKER = re.compile(r'^#\s*(?:line\s+)?(\d+)\s+"((?:[^"\\]|\\.)*)"')
DIRECTIVE = re.compile(r"^\s*#")


def strip(text):
    """The text with comments and literals blanked, lines kept in place."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == '"' and re.search(r"\bR$", text[max(0, i - 8):i]):
                m = re.match(r'"([^(\s]*)\(', text[i:])
                end = text.find(")" + m.group(1) + '"', i) if m else -1
                j = n if end < 0 else end + len(m.group(1)) + 2
            else:
                j = i + 1
                while j < n and text[j] != c and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                j = min(j + 1, n)
            out.append(c + re.sub(r"[^\n]", " ", text[i + 1:j - 1]) + c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Sources:
    def __init__(self, root, folders):
        self.folders = [os.path.join(os.path.realpath(root), f).rstrip("/") + "/" for f in folders]
        self.lines = {}
        self.raw = {}

    def ours(self, path):
        return any(path.startswith(f) for f in self.folders)

    def text(self, path):
        if path not in self.lines:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            self.lines[path] = strip(text).split("\n")
            self.raw[path] = text.split("\n")
        return self.lines[path]


def preprocess(entry, source=None):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    args = [a for a in args if not a.startswith(("/Fo", "-Fo")) and a not in ("-c", "/c")]
    cut = args.index("--") if "--" in args else len(args) - 1
    args = args[:cut] + ["/E", "/clang:-dD", "--", source or entry["file"]]
    done = subprocess.run(args, capture_output=True, text=True, cwd=entry["directory"])
    if done.returncode != 0:
        raise SystemExit(f"preprocessing failed: {' '.join(args)}\n{done.stderr}")
    return done.stdout


def live(output, sources):
    """(file, line) of each line of the folders that the output holds."""
    seen, path, number, ours = set(), None, 0, False
    for text in output.split("\n"):
        m = MARKER.match(text)
        if m:
            number, path = int(m.group(1)), os.path.realpath(m.group(2).encode().decode("unicode_escape"))
            ours = sources.ours(path)
            continue
        if ours and text.strip():
            seen.add((path, number))
        number += 1
    return seen


def reported(seen, sources):
    """The hits among the live lines, as written. A line the output joined
    with the next ones (a macro call over several lines) takes them along,
    up to the next directive."""
    hits = set()
    for path, number in seen:
        lines = sources.text(path)
        i = number - 1
        while i < len(lines):
            if WORDS.search(lines[i]):
                hits.add((path, i + 1))
            i += 1
            if i >= len(lines) or (path, i + 1) in seen or DIRECTIVE.match(lines[i]):
                break
    return hits


def main(argv):
    expect_tagged = "--expect-tagged" in argv
    argv = [a for a in argv if a != "--expect-tagged"]
    tu = None
    if "--tu" in argv:
        k = argv.index("--tu")
        tu = os.path.realpath(argv[k + 1])
        del argv[k:k + 2]
    build, root, folders = argv[0], argv[1], argv[2:]
    sources = Sources(root, folders)
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    if tu:
        units = [(next(e for e in entries if " /TP " in e.get("command", "")), tu)]
    else:
        units = [(e, None) for e in entries]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        outputs = list(pool.map(lambda u: preprocess(*u), units))
    seen = set().union(*(live(o, sources) for o in outputs))
    files = {p for p, _ in seen}
    # A check that reads nothing passes for the wrong reason.
    for folder, prefix in zip(folders, sources.folders):
        if not any(p.startswith(prefix) for p in files):
            raise SystemExit(f"no line of {folder}/ in {len(units)} preprocessed units")
    hits = reported(seen, sources)
    for path, number in sorted(hits):
        print(f"{os.path.relpath(path, root)}:{number}: GNU-only: {sources.raw[path][number - 1].strip()}")
    print(f"{len(hits)} GNU-only lines in {len({p for p, _ in hits})} files; "
          f"{len(seen)} lines of {len(files)} files read from {len(units)} units")
    if expect_tagged:
        tagged = {(p, i + 1) for p in files for i, line in enumerate(sources.raw[p]) if "// gnu-only" in line}
        for path, number in sorted(tagged - hits):
            print(f"{os.path.relpath(path, root)}:{number}: not reported")
        return 0 if tagged == hits else 1
    return 1 if hits else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
