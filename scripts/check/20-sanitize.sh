#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; then vistal's unit tests and a log counted in
# pieces built with ThreadSanitizer, since vistal's counting threads are
# concurrent code. The first report of any of them ends the test that
# caused it with a failure.
set -eu
cmake --workflow --preset sanitize
start=$SECONDS
cmake --workflow --preset tsan
echo "tsan: $((SECONDS - start)) s"
