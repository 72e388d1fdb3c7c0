// Assembly of the circuit draw strings from their pieces, and the drawing of one circuit.
#include "drills/trelvin/circuits.h"

#include <cstddef>

#include "services/display.h"

namespace drills::trelvin {

namespace {

// Every {name} in value names a piece above position `before`, and the braces pair up.
constexpr bool references_come_first(std::string_view value, std::size_t before)
{
    for (std::size_t k = 0; k < value.size(); ++k) {
        if (value[k] == '}') return false;
        if (value[k] != '{') continue;
        std::size_t close = value.find('}', k);
        if (close == std::string_view::npos) return false;
        if (piece_index(value.substr(k + 1, close - k - 1)) >= before) return false;
        k = close;
    }
    return true;
}

constexpr bool table_in_building_order()
{
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if (!references_come_first(pieces[k].value, k)) return false;
    for (std::string_view circuit : circuit_values)
        if (!references_come_first(circuit, pieces.size())) return false;
    return true;
}
static_assert(table_in_building_order(), "a piece splices in a piece that is not built before it");

// The value with each {name} replaced by that piece's assembled string.
std::string splice(std::string_view value, const CircuitStrings& built)
{
    std::string out;
    for (;;) {
        std::size_t open = value.find('{');
        out += value.substr(0, open);
        if (open == std::string_view::npos) return out;
        std::size_t close = value.find('}', open);
        out += built.piece[piece_index(value.substr(open + 1, close - open - 1))];
        value.remove_prefix(close + 1);
    }
}

} // namespace

CircuitStrings build_circuits()
{
    CircuitStrings strings;
    for (std::size_t k = 0; k < pieces.size(); ++k) strings.piece[k] = splice(pieces[k].value, strings);
    for (std::size_t n = 0; n < circuit_values.size(); ++n)
        strings.circuit[n] = splice(circuit_values[n], strings);
    return strings;
}

std::string circuit_drawing(const CircuitStrings& strings, int n)
{
    if (n == 10) return strings.circuit[9];
    if (n < 1 || n > 9) return {};
    return strings.battery_prefix() + strings.circuit[std::size_t(n - 1)];
}

void draw_circuit(Display& display, const CircuitStrings& strings, int n)
{
    display.draw_path(circuit_drawing(strings, n));
}

} // namespace drills::trelvin
