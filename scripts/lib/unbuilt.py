"""unbuilt.py TREE LABELS: which tests of a build tree cannot run because a program they
need was not built.

Reads `ctest --show-only=json-v1 -L LABELS` of the tree. A test needs its command's
program when that lies in the tree, and every `.exe` named by its command or its
environment (the e2e drivers get Vennik.exe and the probes that way). A test that needs a
missing program cannot run; nor can one that requires a fixture whose set-up cannot, and a
fixture's set-up or clean-up whose every user cannot run is of no use either.

Prints one line per missing program, `missing PATH\tTEST,TEST...`, then one line
`skip N REGEX`: the number of tests that cannot run and a regular expression that
matches their names exactly (for ctest -E), or nothing at all
when every program is there. Exit code 2 when ctest could not list the tests.
"""
import json
import os
import re
import subprocess
import sys


def program_of_commandless(test):
    """ctest lists no command for a test whose program does not exist: its own file says."""
    for prop in test.get("properties", []):
        if prop["name"] == "WORKING_DIRECTORY":
            try:
                with open(os.path.join(prop["value"], "CTestTestfile.cmake"), encoding="utf-8") as f:
                    text = f.read()
            except OSError:
                break
            found = re.search(r'add_test\(\[=\[' + re.escape(test["name"]) + r'\]=\] "([^"]+)"', text)
            if found:
                return found.group(1)
    return f"the program of {test['name']}"


def needed_programs(test, tree):
    if "command" not in test:
        return [program_of_commandless(test)]
    command = test["command"]
    needs = []
    if command and command[0].startswith(tree + os.sep):
        needs.append(command[0])
    values = list(command[1:])
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            values += [v.split("=", 1)[1] for v in prop["value"] if "=" in v]
    needs += [v for v in values if v.lower().endswith(".exe")]
    return needs


def prop(test, name):
    for p in test.get("properties", []):
        if p["name"] == name:
            return p["value"]
    return []


def main():
    tree, labels = os.path.realpath(sys.argv[1]), sys.argv[2]
    listing = subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1", "-L", labels],
                             capture_output=True, text=True)
    if listing.returncode != 0:
        sys.stderr.write(listing.stderr)
        return 2
    tests = json.loads(listing.stdout).get("tests", [])

    missing = {}  # program -> tests that need it
    blocked = set()
    for test in tests:
        for program in needed_programs(test, tree):
            if not os.path.isfile(program):
                missing.setdefault(program, []).append(test["name"])
                blocked.add(test["name"])

    # Fixtures: a test whose fixture cannot be set up cannot run; set-ups and clean-ups
    # left with no user that can run are dropped too. Repeat until nothing changes.
    changed = True
    while changed:
        changed = False
        dead_fixtures = {f for t in tests if t["name"] in blocked for f in prop(t, "FIXTURES_SETUP")}
        for test in tests:
            if test["name"] in blocked:
                continue
            if set(prop(test, "FIXTURES_REQUIRED")) & dead_fixtures:
                blocked.add(test["name"])
                changed = True
                continue
            provided = set(prop(test, "FIXTURES_SETUP")) | set(prop(test, "FIXTURES_CLEANUP"))
            if provided:
                users = [t for t in tests if set(prop(t, "FIXTURES_REQUIRED")) & provided]
                if users and all(u["name"] in blocked for u in users):
                    blocked.add(test["name"])
                    changed = True

    for program, names in sorted(missing.items()):
        print(f"missing {program}\t{','.join(names)}")
    if blocked:
        print(f"skip {len(blocked)} ^(" + "|".join(re.escape(n) for n in sorted(blocked)) + ")$")
    return 0


if __name__ == "__main__":
    sys.exit(main())
