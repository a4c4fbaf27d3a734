#!/usr/bin/env python3
"""The test targets share one precompiled header: in the build's compile commands every test
source is compiled with a precompiled header, and every command that uses one names the same
one. A precompiled header of GoogleTest's is about 100 MB, so a copy per test target is most
of the build tree.

    tests/shared_pch.py COMPILE_COMMANDS_JSON
"""
import json
import re
import sys

# gcc: "-include DIR/cmake_pch.hxx"; clang: "-Xclang -include -Xclang DIR/cmake_pch.hxx".
PCH_HEADER = re.compile(r'(\S*/cmake_pch\.hxx)(?:\s|$)')


def main(path):
    with open(path, encoding='utf-8') as file:
        commands = json.load(file)
    headers = {}
    failures = []
    for entry in commands:
        command = entry.get('command') or ' '.join(entry.get('arguments', []))
        found = set(PCH_HEADER.findall(command))
        for header in found:
            headers.setdefault(header, []).append(entry['file'])
        if entry['file'].endswith('_test.cpp') and not found:
            failures.append(f"{entry['file']} is compiled without the precompiled header")
    if len(headers) != 1:
        failures.append(f"{len(headers)} precompiled headers, not one: " + ', '.join(
            f"{header} (for {len(files)} sources)" for header, files in sorted(headers.items())))
    for failure in failures:
        print('FAIL:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
