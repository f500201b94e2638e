#!/usr/bin/env python3
"""Runs GoogleTest executables whole, each in one process, as ctest does not: ctest gives every test a
process of its own, so a test that relies on a fresh drawing or module state passes there and fails after
its neighbours. Each executable runs with the environment and working directory ctest gives its tests.

  run-whole-tests.py [--build DIR] [-j N] [NAME ...]

Without names: every GoogleTest executable ctest lists in the build. Answers 1 when one fails."""
import argparse
import json
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor


def listed(build):
    """Each executable of the build's tests with the environment and working directory of its first test."""
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True,
                           check=True)
    found = {}
    for test in json.loads(shown.stdout).get("tests", []):
        command = test.get("command") or []
        if not command or not any(a.startswith("--gtest_filter=") for a in command[1:]):
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        found.setdefault(command[0], (properties.get("ENVIRONMENT", []), properties.get("WORKING_DIRECTORY")))
    return found


def named(build, names):
    """The executables of the tests folder, with the environment every orva_test gives its tests."""
    tests = os.path.join(build, "tests")
    environment = ["ORVA_BIN=" + os.path.join(build, "bin")]
    return {os.path.join(tests, n): (environment, tests) for n in names}


def run(executable, environment, folder, timeout):
    env = dict(os.environ)
    for item in environment:
        key, _, value = item.partition("=")
        env[key] = value
    start = time.monotonic()
    try:
        done = subprocess.run([executable], cwd=folder or os.path.dirname(executable), env=env, capture_output=True,
                              text=True, errors="replace", timeout=timeout)
        code, output = done.returncode, done.stdout + done.stderr
    except subprocess.TimeoutExpired:
        code, output = -1, "timed out after %d s\n" % timeout
    except OSError as e:
        code, output = -1, "cannot run: %s\n" % e
    failed = sorted({line.split("]", 1)[1].split("(")[0].strip() for line in output.splitlines()
                     if line.startswith("[  FAILED  ]") and "listed below" not in line})
    return executable, code, time.monotonic() - start, failed, output


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("-j", type=int, default=4)
    parser.add_argument("--timeout", type=int, default=900)
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    executables = named(build, args.names) if args.names else listed(build)
    bad = 0
    with ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
        jobs = [pool.submit(run, e, env, folder, args.timeout) for e, (env, folder) in sorted(executables.items())]
        for job in jobs:
            executable, code, seconds, failed, output = job.result()
            name = os.path.basename(executable)
            if code == 0:
                print("ok     %-50s %6.1f s" % (name, seconds))
                continue
            bad += 1
            print("FAILED %-50s %6.1f s (exit %d)" % (name, seconds, code))
            for test in failed:
                print("         " + test)
            if not failed:
                print(output[-2000:])
    print("%d of %d executables failed" % (bad, len(executables)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
