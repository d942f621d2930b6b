#!/usr/bin/env python3
"""Mutation trials of the shipped scene, template and assets files.

Each trial takes one shipped file, changes it as a level designer's slip, a bad merge or a
broken disk would (byte flips, truncation, deleted or duplicated lines, a value of another
type, huge numbers, deep nesting, bytes that are not UTF-8, a misspelt key), and starts the
game headless on it for one frame: a scene through --scene-file (and entered with --scene),
a template or an assets file through a copy of the content folder. The game must either run
(exit 0) or refuse the file (exit 2) with a message that names a file; a signal, a hang, an
escaping library exception or a message without a place is a failure, kept for a fixture.

    tools/mutate_content.py --exe build/app/ironshift [--count 200] [--seed 1] [--jobs 4]
"""

import argparse
import collections
import concurrent.futures
import json
import os
import queue
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

TOKEN = re.compile(rb'"(?:[^"\\\n]|\\.)*"|-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?|\btrue\b|\bfalse\b|\bnull\b')
HUGE = [b"1e400", b"-1e400", b"1e39", b"-3.5e38", b"1e300", b"99999999999999999999", b"2147483648",
        b"-2147483649", b"1e-400", b"NaN", b"Infinity", b"-0", b"4294967296"]
OTHER_TYPES = [b'"x"', b"0", b"1.5", b"true", b"null", b"[]", b"{}", b"[1, 2]", b'{"a": 1}', b'""']


def tokens(text, keys):
    """Offsets of scalar tokens; keys (strings followed by ':') only when `keys`."""
    found = []
    for m in TOKEN.finditer(text):
        after = text[m.end():m.end() + 3].lstrip()
        is_key = m.group().startswith(b'"') and after.startswith(b":")
        if is_key == keys:
            found.append((m.start(), m.end()))
    return found


def replace(text, span, new):
    return text[:span[0]] + new + text[span[1]:]


def byte_flip(text, rng):
    data = bytearray(text)
    for _ in range(rng.randint(1, 3)):
        i = rng.randrange(len(data))
        data[i] ^= 1 << rng.randrange(8)
    return bytes(data)


def truncate(text, rng):
    return text[:rng.randrange(len(text))]


def lines_of(text):
    return text.split(b"\n")


def delete_line(text, rng):
    lines = lines_of(text)
    del lines[rng.randrange(len(lines))]
    return b"\n".join(lines)


def duplicate_line(text, rng):
    lines = lines_of(text)
    i = rng.randrange(len(lines))
    lines.insert(i, lines[i])
    return b"\n".join(lines)


def type_swap(text, rng):
    spans = tokens(text, keys=False)
    if not spans:
        return byte_flip(text, rng)
    span = rng.choice(spans)
    old = text[span[0]:span[1]]
    choices = [t for t in OTHER_TYPES if t != old]
    return replace(text, span, rng.choice(choices))


def huge_number(text, rng):
    spans = [s for s in tokens(text, keys=False) if not text[s[0]:s[1]].startswith((b'"', b"t", b"f", b"n"))]
    if not spans:
        return type_swap(text, rng)
    return replace(text, rng.choice(spans), rng.choice(HUGE))


def deep_nesting(text, rng):
    spans = tokens(text, keys=False)
    depth = rng.choice([130, 1000, 60000])
    if rng.random() < 0.3:
        # A chain of children under an object, as a script gone wrong would write it.
        at = [m.end() for m in re.finditer(rb'"id"\s*:\s*"[^"]*"', text)]
        if at:
            count = rng.choice([100, 20000])
            chain = b"".join(b'{"id": "deep%d", "name": "D", "children": [' % i for i in range(count))
            chain += b"]}" * count
            i = rng.choice(at)
            return text[:i] + b', "children": [' + chain + b"]" + text[i:]
    if not spans:
        return text
    open_, close = (b"[", b"]") if rng.random() < 0.5 else (b'{"a": ', b"}")
    return replace(text, rng.choice(spans), open_ * depth + b"0" + close * depth)


def not_utf8(text, rng):
    spans = [s for s in tokens(text, keys=rng.random() < 0.3) if text[s[0]:s[1]].startswith(b'"')]
    if not spans:
        return byte_flip(text, rng)
    start, end = rng.choice(spans)
    bad = bytes(rng.choice([0x80, 0xC0, 0xC3, 0xED, 0xF5, 0xFF, 0xFE]) for _ in range(rng.randint(1, 3)))
    i = rng.randint(start + 1, end - 1)
    return text[:i] + bad + text[i:]


def key_typo(text, rng):
    spans = tokens(text, keys=True)
    if not spans:
        return byte_flip(text, rng)
    start, end = rng.choice(spans)
    key = bytearray(text[start + 1:end - 1])
    if not key:
        return text
    i = rng.randrange(len(key))
    key[i] = rng.choice(b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_")
    return text[:start + 1] + bytes(key) + text[end - 1:]


MUTATIONS = {
    "byte_flip": byte_flip,
    "truncate": truncate,
    "delete_line": delete_line,
    "duplicate_line": duplicate_line,
    "type_swap": type_swap,
    "huge_number": huge_number,
    "deep_nesting": deep_nesting,
    "not_utf8": not_utf8,
    "key_typo": key_typo,
}


def shipped_files(content):
    """(relative path, kind) of every file to mutate."""
    files = []
    with open(os.path.join(content, "scenes", "build.json")) as f:
        build = json.load(f)
    for entry in build["scenes"]:
        files.append((os.path.join("scenes", entry["file"]), ("scene", entry["index"])))
    for folder, _, names in os.walk(os.path.join(content, "prefabs")):
        for name in sorted(names):
            if name.endswith(".json"):
                files.append((os.path.relpath(os.path.join(folder, name), content), ("template", None)))
    files.append(("assets.json", ("assets", None)))
    assets = os.path.join(content, "assets")
    if os.path.isdir(assets):
        for name in sorted(os.listdir(assets)):
            if name.endswith(".json"):
                files.append((os.path.join("assets", name), ("assets", None)))
    return files


NAMES_A_FILE = re.compile(r"\.json(:\d+:\d+)?:")


def judge(code, out, err, mutant_name):
    """None when the run is acceptable, else why not."""
    if code < 0:
        return "killed by signal %s" % signal.Signals(-code).name
    text = out + err
    if "cannot go on" in text or "json.exception" in text:
        return "a library exception escaped: " + (err.strip().splitlines() or [""])[0][:300]
    if code == 0:
        return None
    if code != 2:
        return "exit code %d" % code
    first = (err.strip().splitlines() or [""])[0]
    if not NAMES_A_FILE.search(first):
        return "a refusal without a file and place: " + first[:300]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    parser.add_argument("--count", type=int, default=200, help="trials in all")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=30.0, help="seconds before a run counts as a hang")
    parser.add_argument("--keep", default=None, help="folder for failing mutants (default: a temporary one)")
    parser.add_argument("--only", default=None, help="mutate only files whose path contains this")
    args = parser.parse_args()

    content = os.path.abspath(args.content)
    files = shipped_files(content)
    if args.only:
        files = [f for f in files if args.only in f[0]]
    originals = {}
    for rel, _ in files:
        with open(os.path.join(content, rel), "rb") as f:
            originals[rel] = f.read()
    rng = random.Random(args.seed)
    trials = []
    for i in range(args.count):
        rel, kind = files[i % len(files)]
        name = rng.choice(sorted(MUTATIONS))
        trials.append((i, rel, kind, name, MUTATIONS[name](originals[rel], random.Random(rng.random()))))

    work = tempfile.mkdtemp(prefix="ironshift-mutants-")
    keep = args.keep or os.path.join(work, "failures")
    os.makedirs(keep, exist_ok=True)
    slots = queue.Queue()
    for j in range(args.jobs):
        slot = os.path.join(work, "slot%d" % j)
        shutil.copytree(content, os.path.join(slot, "content"))
        os.makedirs(os.path.join(slot, "data"))
        slots.put(slot)

    def run(trial):
        i, rel, kind, name, text = trial
        slot = slots.get()
        try:
            cmd = [args.exe, "--headless", "--frames", "1", "--data-dir", os.path.join(slot, "data")]
            target = os.path.join(slot, "content", rel)
            if kind[0] == "scene":
                mutant = os.path.join(slot, "mutant-" + os.path.basename(rel))
                with open(mutant, "wb") as f:
                    f.write(text)
                cmd += ["--content-dir", os.path.join(slot, "content"), "--scene-file",
                        "%d=%s" % (kind[1], mutant), "--scene", str(kind[1])]
            else:
                mutant = target
                with open(target, "wb") as f:
                    f.write(text)
                cmd += ["--content-dir", os.path.join(slot, "content")]
            try:
                p = subprocess.run(cmd, capture_output=True, timeout=args.timeout)
                verdict = judge(p.returncode, p.stdout.decode("utf-8", "replace"),
                                p.stderr.decode("utf-8", "replace"), os.path.basename(rel))
                code = p.returncode
                first = (p.stderr.decode("utf-8", "replace").strip().splitlines() or [""])[0]
                valid = True
                for stream in (p.stdout, p.stderr):
                    try:
                        stream.decode("utf-8")
                    except UnicodeDecodeError:
                        valid = False
                if verdict is None and not valid:
                    verdict = "output that is not valid UTF-8"
            except subprocess.TimeoutExpired:
                verdict, code, first = "hang (no end within %.0f s)" % args.timeout, None, ""
            named_self = os.path.basename(rel) in first or os.path.basename(mutant) in first
            if verdict:
                base = os.path.join(keep, "%05d-%s-%s" % (i, name, os.path.basename(rel)))
                with open(base, "wb") as f:
                    f.write(text)
                with open(base + ".why.txt", "w") as f:
                    f.write("%s\n%s\n" % (verdict, " ".join(cmd)))
            return i, rel, name, code, verdict, named_self
        finally:
            if kind[0] != "scene":
                with open(os.path.join(slot, "content", rel), "wb") as f:
                    f.write(originals[rel])
            slots.put(slot)

    # The shipped files themselves must run, or every trial would only repeat their problem.
    slot = slots.get()
    baseline = subprocess.run([args.exe, "--headless", "--frames", "1", "--data-dir", os.path.join(slot, "data"),
                               "--content-dir", os.path.join(slot, "content")], capture_output=True,
                              timeout=args.timeout)
    slots.put(slot)
    if baseline.returncode != 0:
        print("mutate: the shipped content is refused before any mutation:")
        print(baseline.stderr.decode("utf-8", "replace"))
        shutil.rmtree(work, ignore_errors=True)
        return 1

    stats = collections.defaultdict(collections.Counter)
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for i, rel, name, code, verdict, named_self in pool.map(run, trials):
            stats[name]["trials"] += 1
            if verdict:
                stats[name]["failed"] += 1
                failures.append((i, rel, name, verdict))
            elif code == 0:
                stats[name]["ran"] += 1
            else:
                stats[name]["refused"] += 1
                if named_self:
                    stats[name]["named the mutated file"] += 1

    print("mutate: %d trials over %d files, seed %d" % (len(trials), len(files), args.seed))
    for name in sorted(stats):
        s = stats[name]
        print("mutate: %-15s %5d trials: %5d ran, %5d refused (%d naming the mutated file), %d failed" %
              (name, s["trials"], s["ran"], s["refused"], s["named the mutated file"], s["failed"]))
    for i, rel, name, verdict in failures[:50]:
        print("mutate: FAILED trial %d (%s of %s): %s" % (i, name, rel, verdict))
    if failures:
        print("mutate: %d failures; mutants kept in %s" % (len(failures), keep))
        shutil.rmtree(os.path.join(work, "slot0"), ignore_errors=True)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
