// The report as a bar chart (--svg FILE): SVG 1.1 with no script and no
// external resource, for a browser, a CI artifact viewer or a merge
// request. One bar per row of the 32 largest shares and one for the rest;
// with --microcode a bar of the share of cycles beside each; with
// --baseline a mark at the baseline's share. Every bar is labelled with
// its share as the comma-separated report gives it.
#pragma once

#include "opstats/report.h"

#include <cstdio>

constexpr int CHART_BARS = 32;

void write_chart(const report_sources& sources, const report_rows& rows, const char* title,
                 std::FILE* out);
