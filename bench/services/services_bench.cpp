// Timings of the display services where a drill spends its time: a flood fill of the whole
// screen, the longest circuit draw string, a screen full of text, and turning a page into
// RGBA for a backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drills/trelvin/circuits.h"
#include "services/backends/headless/headless.h"
#include "services/display.h"
#include "services/draw_path.h"
#include "services/drawing.h"
#include "services/screen.h"

using namespace drills;

namespace {

// The longest of the series-parallel drill's circuit strings, as the drill builds it: one call.
std::string longest_circuit()
{
    const trelvin::CircuitStrings strings = trelvin::build_circuits();
    std::string longest;
    for (int n = 1; n <= 10; ++n) {
        std::string drawing = trelvin::circuit_drawing(strings, n);
        if (drawing.size() > longest.size()) longest = std::move(drawing);
    }
    return longest;
}

void flood_fill_whole_screen(benchmark::State& state)
{
    auto page = std::make_unique<Page>();
    page->fill(0);
    for (auto _ : state) {
        fill_area(*page, 320, 175, 5, 15);
        benchmark::DoNotOptimize(page->data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * screen_width * screen_height);
}
BENCHMARK(flood_fill_whole_screen)->Unit(benchmark::kMicrosecond);

void longest_draw_string(benchmark::State& state)
{
    const std::string commands = longest_circuit();
    auto page = std::make_unique<Page>();
    page->fill(2);
    for (auto _ : state) {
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
    for (int column = 0; column < text_columns; ++column) line += static_cast<char>('!' + (column * 7) % 90);
    for (auto _ : state) {
        for (int row = 1; row <= text_rows; ++row) {
            display.set_colour(1 + row % 15);
            display.move_cursor(row, 1);
            display.print_text(line);
        }
        benchmark::DoNotOptimize(display.shown_page().data());
    }
    state.SetItemsProcessed(state.iterations() * text_rows * text_columns);
}
BENCHMARK(full_screen_of_text)->Unit(benchmark::kMicrosecond);

void page_to_rgba_conversion(benchmark::State& state)
{
    auto page = std::make_unique<Page>();
    for (std::size_t i = 0; i < page->size(); ++i) (*page)[i] = static_cast<std::uint8_t>((i / 7) % 16);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(screen_width) * screen_height * 4);
    for (auto _ : state) {
        page_to_rgba(Frame{*page, default_palette}, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(rgba.size()));
}
BENCHMARK(page_to_rgba_conversion)->Unit(benchmark::kMicrosecond);

} // namespace
