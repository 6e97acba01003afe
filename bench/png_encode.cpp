// png_encode: how long the PNG screen takes to encode flatcat's worked example
// (answers 3, abc, xyz, pq: the dialogue with its answers and the diagram).
//
//   png_encode [RUNS]    RUNS encodes of each packing (default 200)
//
// Prints one line: the median milliseconds of the run-length packing the
// screen uses (first, for scripts to take), then zlib's default packing in the
// same run, and the file sizes of both.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/graphics_backend.h"
#include "graphics/graphics_canvas.h"

namespace {

Canvas worked_example() {
  Canvas canvas;
  const char* dialogue[] = {"", "Enter no. of directories:3", "Enter file name:abc",
                            "Enter file name:xyz", "Enter file name:pq"};
  for (int row = 0; row < 5; row++)
    for (int column = 0; dialogue[row][column]; column++)
      canvas.console_cell(column, row, dialogue[row][column], 15);
  canvas.text(70, 205, "Directory", 15);
  canvas.text(100, 255, "Files", 15);
  const char* names[] = {"abc", "xyz", "pq"};
  const int colours[] = {2, 5, 1};
  for (int i = 0; i < 3; i++) {
    int x = 150 + 40 * i;
    canvas.bar(x, 200, x + 30, 215, colours[i]);
    canvas.text(x + 7, 203, names[i], 15);
    canvas.line(x + 15, 215, x + 15, 250, 15);
    canvas.circle(x + 15, 260, 7, 15);
  }
  return canvas;
}

// The median of "runs" encodes, in milliseconds; "size" is the file's size.
double median_ms(const Canvas& canvas, PngPacking packing, int runs, std::size_t& size) {
  std::vector<double> times;
  for (int run = 0; run < runs; run++) {
    auto start = std::chrono::steady_clock::now();
    size = encode_png(canvas, packing).size();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  if (argc > 2 || runs < 1 || runs > 100000) {
    std::fprintf(stderr, "png_encode: expected a number of runs from 1 to 100000\n");
    return 2;
  }
  Canvas canvas = worked_example();
  std::size_t packed_size = 0, default_size = 0;
  double packed = median_ms(canvas, PngPacking::run_length, runs, packed_size);
  double plain = median_ms(canvas, PngPacking::zlib_default, runs, default_size);
  std::printf(
      "%.3f ms median of %d encodes (run-length), zlib default %.3f ms (ratio %.2f); "
      "%zu and %zu bytes\n",
      packed, runs, plain, packed / plain, packed_size, default_size);
}
