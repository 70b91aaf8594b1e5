#!/usr/bin/env python3
"""clang-tidy over every source of the build, one translation unit per library.

Most of clang-tidy's time goes into parsing and matching the standard library, GLM and JSON headers that
every file includes; checking each library as one unit (a generated file that includes its sources in
order) does that work once a library instead of once a file, and still checks every line of every
source (the included sources are named by the header filter). A library whose sources do not build as
one unit (two files with a helper of the same name in their unnamed namespaces) is checked file by file.

The build itself compiles each library in unity batches (CMake's UNITY_BUILD): its compile_commands.json
names the generated batch files, and each is read back into the sources it includes, compiled as it is.

Usage: tidy_units.py BUILD_DIR JOBS [SOURCE ...]    (no sources: every src/ source the build compiles)
       tidy_units.py --list BUILD_DIR               (prints every source the build compiles)
Prints clang-tidy's findings and exits 1 when there are any.
"""
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/")
UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def compiled_entries(build_dir):
    """The build's compile_commands.json entries, one per source: a unity batch becomes its sources."""
    out = []
    for e in json.load(open(os.path.join(build_dir, "compile_commands.json"))):
        f = os.path.abspath(os.path.join(e["directory"], e["file"]))
        command = e.get("command") or shlex.join(e["arguments"])
        if "/Unity/unity_" not in f:
            out.append(dict(e, file=f, command=command))
            continue
        for source in UNITY_INCLUDE.findall(open(f).read()):
            source = os.path.abspath(os.path.join(os.path.dirname(f), source))
            out.append({"directory": e["directory"], "file": source, "command": command.replace(e["file"], source)})
    return out


def tidy(build_dir, entry, header_filter):
    """Runs clang-tidy over one compile_commands entry; returns (ok, output)."""
    cmd = ["clang-tidy", "-p", build_dir, "--quiet", entry["file"]]
    if header_filter:
        cmd.insert(1, "--header-filter=" + header_filter)
    r = subprocess.run(cmd, capture_output=True, text=True, cwd=entry["directory"])
    return r.returncode == 0, r.stdout + r.stderr


def main():
    if sys.argv[1] == "--list":
        print("\n".join(sorted({e["file"] for e in compiled_entries(os.path.abspath(sys.argv[2]))})))
        return 0
    build_dir, jobs = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    wanted = {os.path.abspath(f) for f in sys.argv[3:]}
    root = os.getcwd()
    libraries = collections.OrderedDict()
    for e in compiled_entries(build_dir):
        f = e["file"]
        if not f.startswith(os.path.join(root, "src") + os.sep) or (wanted and f not in wanted):
            continue
        m = TARGET.search(e["command"])
        libraries.setdefault(m.group(1) if m else f, []).append(e)

    # The units: a generated file per library of two or more sources, compiled as its first source is.
    unit_dir = os.path.join(build_dir, "tidy")
    os.makedirs(unit_dir, exist_ok=True)
    units, singles = [], []
    for name, files in libraries.items():
        if len(files) == 1:
            singles.append(files[0])
            continue
        path = os.path.join(unit_dir, name + ".cpp")
        text = "".join('#include "%s"  // NOLINT(bugprone-suspicious-include)\n' % f["file"] for f in files)
        if not os.path.exists(path) or open(path).read() != text:
            with open(path, "w") as out:
                out.write(text)
        first = files[0]
        units.append((name, files, dict(first, file=path, command=first["command"].replace(first["file"], path))))
    with open(os.path.join(unit_dir, "compile_commands.json"), "w") as out:
        json.dump([u[2] for u in units] + singles + [f for _, fs, _ in units for f in fs], out)

    # Findings in the included sources count; in headers they do not (as when each file is checked alone).
    sources_only = re.escape(os.path.join(root, "src")) + r"/.*\.cpp$"
    failed, reports = False, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        done = {pool.submit(tidy, unit_dir, u[2], sources_only): u for u in units}
        done.update({pool.submit(tidy, unit_dir, s, ""): (None, [s], s) for s in singles})
        retry = []
        for future in concurrent.futures.as_completed(done):
            name, files, entry = done[future]
            ok, output = future.result()
            if not ok and name and "clang-diagnostic-error" in output:
                print("%s: checked file by file (%s)" % (name, next(
                    (l for l in output.splitlines() if "clang-diagnostic-error" in l), "").strip()), file=sys.stderr)
                retry.extend(files)  # does not build as one unit: file by file
                continue
            if not ok:
                failed = True
                reports.append(output)
        for ok, output in pool.map(lambda f: tidy(unit_dir, f, ""), retry):
            if not ok:
                failed = True
                reports.append(output)
    for r in reports:
        print(r)
    count = sum(len(f) for f in libraries.values())
    print("checked %d sources in %d units and %d single files" % (count, len(units), len(singles) + len(retry)),
          file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
