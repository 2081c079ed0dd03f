#!/usr/bin/python3
"""Runs the browser tests (tests/web/test_*.py) against the web build in headless Chromium and
ends with one line 'web: N passed, N failed'. Exit 0 when all passed, 1 otherwise, 2 when the
build or the browser is missing.

    tests/web/run_tests.py [--build build-web] [--native build/nearmiss] [-k PATTERN] [-v]
"""
import argparse
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import devtools  # noqa: E402
import webcase  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description="the browser tests of the web build")
    parser.add_argument("--build", default=webcase.web_build(), help="the served web build folder")
    parser.add_argument("--native", default=webcase.native_binary(), help="the native game, for comparisons")
    parser.add_argument("-k", dest="patterns", action="append", help="only tests whose name has this")
    parser.add_argument("-v", dest="verbose", action="store_true")
    args = parser.parse_args()
    os.environ["NEARMISS_WEB_BUILD"] = os.path.abspath(args.build)
    os.environ["NEARMISS_NATIVE"] = os.path.abspath(args.native)
    if not os.path.isfile(os.path.join(args.build, "index.html")):
        print("web tests: no web build at %s (index.html missing)" % args.build, file=sys.stderr)
        return 2
    try:
        devtools.find_chromium()
    except devtools.DevToolsError as e:
        print("web tests: %s" % e, file=sys.stderr)
        return 2
    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = ["*%s*" % p for p in args.patterns]
    suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    result = unittest.TextTestRunner(verbosity=2 if args.verbose else 1, stream=sys.stdout).run(suite)
    # A test with failing sub-cases counts once.
    failed = len({test.id().split(" ")[0] for test, _ in result.failures + result.errors}
                 | {test.id() for test in result.unexpectedSuccesses})
    passed = result.testsRun - failed - len(result.skipped)
    line = "web: %d passed, %d failed" % (passed, failed)
    if result.skipped:
        line += ", %d skipped" % len(result.skipped)
    print(line)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
