"""Reads a callgrind output file: self cost per function and object, and the
inclusive cost of each call edge, so that a function's own share can be told
from what it calls."""

import collections
import re

_NAMED = re.compile(r"^(ob|fl|fi|fe|fn|cob|cfi|cfl|cfn)=(?:\((\d+)\))?\s*(.*)$")


class Profile:
    def __init__(self, path):
        self.self_cost = collections.Counter()   # (object, function) -> Ir
        self.calls = collections.Counter()       # ((object, function), (object, function)) -> inclusive Ir
        self.total = 0
        names = {"ob": {}, "fl": {}, "fn": {}}
        kind_of = {"ob": "ob", "cob": "ob", "fl": "fl", "fi": "fl", "fe": "fl", "cfi": "fl", "cfl": "fl",
                   "fn": "fn", "cfn": "fn"}
        events = 1
        current = {"ob": "", "fn": ""}
        callee = None
        call_object = None
        pending_call = False
        with open(path, encoding="utf-8", errors="replace") as f:
            for raw in f:
                line = raw.rstrip("\n")
                if not line or line[0] == "#":
                    continue
                if line.startswith("events:"):
                    events = len(line.split()[1:])
                    continue
                m = _NAMED.match(line)
                if m:
                    key, ident, name = m.groups()
                    table = names[kind_of[key]]
                    if ident is not None:
                        if name:
                            table[ident] = name
                        name = table.get(ident, name)
                    if key == "ob":
                        current["ob"] = name
                    elif key == "fn":
                        current["fn"] = name
                        call_object = None
                    elif key == "cob":
                        call_object = name
                    elif key == "cfn":
                        callee = name
                    continue
                if line.startswith("calls="):
                    pending_call = True
                    continue
                if line[0].isdigit() or line[0] in "+-*":
                    fields = line.split()
                    cost = int(fields[-events]) if len(fields) > events else 0
                    here = (current["ob"], current["fn"])
                    if pending_call:
                        target = (call_object or current["ob"], callee)
                        self.calls[(here, target)] += cost
                        pending_call = False
                        call_object = None
                    else:
                        self.self_cost[here] += cost
                        self.total += cost
                    continue

    def self_where(self, keep):
        return sum(c for (ob, fn), c in self.self_cost.items() if keep(ob, fn))

    def inclusive(self, match):
        """Self cost of the matching functions plus their calls to functions that do not match."""
        cost = sum(c for key, c in self.self_cost.items() if match(*key))
        cost += sum(c for (caller, callee), c in self.calls.items() if match(*caller) and not match(*callee))
        return cost

    def calls_from_to(self, caller_match, callee_match):
        return sum(c for (caller, callee), c in self.calls.items()
                   if caller_match(*caller) and callee_match(*callee))
