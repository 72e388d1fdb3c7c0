// Ranges and readings of the voltmeter drill.
#include "drills/halvane/reading.h"

#include <cmath>

#include "services/text/number_text.h"

namespace drills::halvane {

// Even items are full scales and odd items the places of the same entry: items 2 and 3 put 1.5 and
// 2 into table[1]. Items beyond the table's size are ignored.
RangeTable read_range_table(std::string_view text)
{
    RangeTable table{};
    std::size_t item = 0;
    while (!text.empty() && item < 2 * table.size()) {
        std::size_t comma = text.find(',');
        double value = text_to_number(text.substr(0, comma));
        RangeEntry& entry = table[item / 2];
        if (item % 2 == 0)
            entry.full_scale = float(value);
        else
            entry.places = int(value);
        ++item;
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return table;
}

Reading work_out_reading(const RangeEntry& range, const RangeSettings& settings, int pointer_pos)
{
    const float F = range.full_scale;
    const float A = settings.rounding_factor;
    const float p = float(pointer_pos);
    Reading reading;
    // Both scales span 600 pixels: 50 divisions of 12, or 75 of 8. On the 5 V range pointer 250
    // gives 0.1 * 250 / 12, about 2.083.
    reading.V = settings.scale == Scale::upper_0_50 ? (F / 50.0f) * p / 12.0f : (F / 75.0f) * p / 8.0f;
    const float half = reading.V > 0 ? 0.5f : reading.V < 0 ? -0.5f : 0.0f;
    // With A = 100, 2.083 becomes trunc(208.8) / 100 = 2.08.
    reading.r = std::trunc(A * reading.V + half) / A;
    // The choice goes by the unrounded V and matters only on the 1.5 V range, whose two lengths
    // differ.
    const int L = reading.V < 1 ? settings.cut_length_below_1 : settings.cut_length;
    reading.X = float(text_to_number(number_to_text(reading.r).substr(0, std::size_t(L))));
    reading.T = settings.tolerance;
    return reading;
}

bool is_within_tolerance(double answer, const Reading& reading, int places)
{
    const double margin = 0.001 * std::pow(10.0, -places);
    return std::abs(answer - double(reading.X)) <= double(reading.T) + margin;
}

std::string range_label(float full_scale)
{
    return number_to_text(full_scale) + std::string(range_label_suffix);
}

} // namespace drills::halvane
