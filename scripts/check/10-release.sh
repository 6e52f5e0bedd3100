#!/usr/bin/env bash
# Optimised build; unit tests, end-to-end cases and HDL checks.
set -eu
cmake --workflow --preset release
