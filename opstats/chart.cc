#include "opstats/chart.h"

#include "common/message.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int LEFT = 120;       // where the bars start, after their names
constexpr int BAR_WIDTH = 480;  // of the largest share
constexpr int ROW_HEIGHT = 22;  // of one row, with a second bar beside the first
constexpr int TOP = 44;         // below the title
constexpr int WIDTH = LEFT + BAR_WIDTH + 110;

struct bar {
  const char* name;
  double executions, cycles, baseline;  // percent
  bool has_cycles;
};

// Text for an SVG text node or attribute.
void write_escaped(std::FILE* out, const char* text) {
  for (; *text != '\0'; ++text) {
    switch (*text) {
      case '&':
        std::fputs("&amp;", out);
        break;
      case '<':
        std::fputs("&lt;", out);
        break;
      case '>':
        std::fputs("&gt;", out);
        break;
      case '"':
        std::fputs("&quot;", out);
        break;
      default:
        std::fputc(*text, out);
    }
  }
}

// The bars: the rows that ran, the largest first, and the rest summed.
int gather_bars(const report_sources& sources, const report_rows& rows, bar bars[]) {
  int count = 0;
  bar rest = {"rest", 0, 0, 0, false};
  int rest_rows = 0;
  for (int i = 0; i < rows.count; ++i) {
    const report_row& row = rows.rows[i];
    if (row.count == 0 && row.baseline == 0) continue;
    const bar one = {row.name, percent_of(row.count, sources.tally->total),
                     percent_of(row.cycles, rows.total_cycles), row.baseline, row.has_cycles};
    if (count < CHART_BARS) {
      bars[count++] = one;
      continue;
    }
    rest.executions += one.executions;
    rest.cycles += one.cycles;
    rest.baseline += one.baseline;
    rest.has_cycles = rest.has_cycles || one.has_cycles;
    ++rest_rows;
  }
  if (rest_rows > 0) bars[count++] = rest;
  return count;
}

void write_bar(std::FILE* out, int x, int y, double percent, double scale, const char* fill) {
  const double width = std::max(percent * scale, 0.5);
  std::fprintf(out, "<rect x=\"%d\" y=\"%d\" width=\"%.1f\" height=\"8\" fill=\"%s\"/>\n", x, y,
               width, fill);
  std::fprintf(out, "<text x=\"%.1f\" y=\"%d\">%.4f</text>\n", x + width + 4, y + 8, percent);
}

void write_row(std::FILE* out, const report_sources& sources, const bar& one, int y, double scale) {
  std::fprintf(out, "<text x=\"8\" y=\"%d\">", y + 12);
  write_escaped(out, one.name);
  std::fputs("</text>\n", out);
  write_bar(out, LEFT, y + 2, one.executions, scale, "#3465a4");
  if (sources.microcode != nullptr && one.has_cycles)
    write_bar(out, LEFT, y + 11, one.cycles, scale, "#cc6600");
  if (sources.baseline != nullptr)
    std::fprintf(out,
                 "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#000000\" "
                 "stroke-width=\"2\"/>\n",
                 LEFT + one.baseline * scale, y, LEFT + one.baseline * scale, y + 20);
}

}  // namespace

void write_chart(const report_sources& sources, const report_rows& rows, const char* title,
                 std::FILE* out) {
  bar bars[CHART_BARS + 1];
  const int count = gather_bars(sources, rows, bars);
  double largest = 0;
  for (int i = 0; i < count; ++i)
    largest = std::max({largest, bars[i].executions, bars[i].cycles, bars[i].baseline});
  const double scale = largest > 0 ? BAR_WIDTH / largest : 0;
  const int height = TOP + count * ROW_HEIGHT + 16;
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", out);
  std::fprintf(out,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" "
               "height=\"%d\" viewBox=\"0 0 %d %d\" font-family=\"monospace\" "
               "font-size=\"11\">\n",
               WIDTH, height, WIDTH, height);
  std::fputs("<title>", out);
  write_escaped(out, title);
  std::fputs("</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n", out);
  std::fputs("<text x=\"8\" y=\"18\" font-size=\"13\">", out);
  write_escaped(out, title);
  std::fputs("</text>\n<text x=\"8\" y=\"34\">% of executions (blue)", out);
  if (sources.microcode != nullptr) std::fputs(", of cycles (orange)", out);
  if (sources.baseline != nullptr) std::fputs(", baseline (black mark)", out);
  std::fputs("</text>\n", out);
  for (int i = 0; i < count; ++i) write_row(out, sources, bars[i], TOP + i * ROW_HEIGHT, scale);
  std::fputs("</svg>\n", out);
}
