// Timings of the display services where a drill spends its time: a flood fill of the whole
// screen, the longest circuit draw string, a screen full of text, and turning a page into
// RGBA for a backend.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drills/trelvin/circuits.h"
#include "memcpy_ratio.h"
#include "services/backends/headless/headless.h"
#include "services/display.h"
#include "services/screen/draw_path.h"
#include "services/screen/drawing.h"
#include "services/screen/screen.h"

using namespace drills;

namespace {

// The longest of the series-parallel drill's circuit strings, as the drill builds it: one call.
std::string longest_circuit()
{
    const trelvin::CircuitStrings strings = trelvin::build_circuits();
    std::string longest;
    for (int n = 1; n <= 10; ++n) {
        std::string drawing = trelvin::circuit_drawing(strings, n);
        // Only a strictly longer string replaces the one kept, so of equal lengths the lowest n
        // stays. Moving from drawing is harmless, as it is a fresh local in each pass.
        if (drawing.size() > longest.size()) longest = std::move(drawing);
    }
    return longest;
}

void flood_fill_whole_screen(benchmark::State& state)
{
    auto page = std::make_unique<Page>();
    page->fill(0);
    for (auto _ : state) {
        // The page holds no pixel of the border colour 15, so only the screen's edges bound the
        // fill.
        fill_area(*page, 320, 175, 5, 15);
        benchmark::DoNotOptimize(page->data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * screen_width * screen_height);
}
BENCHMARK(flood_fill_whole_screen)->Unit(benchmark::kMicrosecond);

void longest_draw_string(benchmark::State& state)
{
    // The string is built before the timed loop, so its construction stays out of the timing.
    const std::string commands = longest_circuit();
    auto page = std::make_unique<Page>();
    page->fill(2);
    for (auto _ : state) {
        // A fresh pen for each pass makes every pass start from the same state, not from where the
        // last one ended.
        PathState pen;
        draw_path(*page, pen, commands);
        benchmark::DoNotOptimize(page->data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(commands.size()));
}
BENCHMARK(longest_draw_string)->Unit(benchmark::kMicrosecond);

void full_screen_of_text(benchmark::State& state)
{
    HeadlessBackend backend(HeadlessOptions{});
    Display display(backend);
    display.open_screen(0, 0);
    std::string line;
    // Codes run from 33 to 122 ('!' to 'z'), so no blank or control character gets in: column 12
    // gives 33 + 84 = 'u', column 13 wraps to 33 + 1 = '"'.
    for (int column = 0; column < text_columns; ++column) line += static_cast<char>('!' + (column * 7) % 90);
    // One lambda serves both the benchmark loop and times_memcpy, so the time and the ratio
    // describe the same work.
    auto screen_of_text = [&] {
        for (int row = 1; row <= text_rows; ++row) {
            // The colour stays within 1 to 15 and is never 0: row 1 gives 2, row 14 gives 15, row
            // 15 gives 1.
            display.set_colour(1 + row % 15);
            display.move_cursor(row, 1);
            display.print_text(line);
        }
        benchmark::DoNotOptimize(display.shown_page().data());
    };
    // The loop is also timed by hand, because the verdict in the label needs the average per pass
    // inside this function.
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) screen_of_text();
    double microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count() /
        double(state.iterations());
    state.SetItemsProcessed(state.iterations() * text_rows * text_columns);
    // This runs the lambda another 15 x 20 times after the benchmark loop has ended, so it adds
    // nothing to the reported time. The verdict below rests on the microseconds; the ratio is only
    // shown.
    double ratio = times_memcpy(screen_of_text, sizeof(Page));
    state.SetLabel(memcpy_label(ratio, sizeof(Page)) + "; target at most 30 us   " +
                   verdict(microseconds <= 30));
}
BENCHMARK(full_screen_of_text)->Unit(benchmark::kMicrosecond);

void page_to_rgba_conversion(benchmark::State& state)
{
    auto page = std::make_unique<Page>();
    // Runs of seven equal pixels step through all 16 colours: pixels 0 to 6 are 0, 7 to 13 are 1,
    // and pixel 112 is 0 again.
    for (std::size_t i = 0; i < page->size(); ++i) (*page)[i] = static_cast<std::uint8_t>((i / 7) % 16);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(screen_width) * screen_height * 4);
    // The lambda leaves out ClobberMemory, since times_memcpy calls it after each call of work;
    // the loop below adds its own.
    auto convert = [&] {
        page_to_rgba(Frame{*page, default_palette}, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    };
    for (auto _ : state) {
        convert();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(rgba.size()));
    double ratio = times_memcpy(convert, rgba.size());
    // Here the verdict rests on the ratio itself, not on a time.
    state.SetLabel(memcpy_label(ratio, rgba.size()) + "; target at most 3 x   " + verdict(ratio <= 3));
}
BENCHMARK(page_to_rgba_conversion)->Unit(benchmark::kMicrosecond);

} // namespace
