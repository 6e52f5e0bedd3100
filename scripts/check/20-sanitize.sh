#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first report of either ends the test
# that caused it with a failure.
set -eu
cmake --workflow --preset sanitize
