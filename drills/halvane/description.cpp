#include "drills/halvane/description.h"

#include <algorithm>
#include <cmath>

#include "services/results/results.h"

namespace drills::halvane {

namespace {

constexpr std::string_view face_text =
    "DC voltmeter with two printed scales: 0 to 50 above, numbered every 10 "
    "with a small division for each unit, and 0 to 15 below, numbered every "
    "unit with five small divisions to each.";

struct ScaleGeometry {
    std::string_view name;
    int division_pixels; // one small division
    int divisions_per_mark;
    int units_per_mark; // between two numbered marks
};

ScaleGeometry geometry(Scale scale)
{
    return scale == Scale::upper_0_50 ? ScaleGeometry{"the 0 to 50 scale", 12, 10, 10}
                                      : ScaleGeometry{"the 0 to 15 scale", 8, 5, 1};
}

std::string divisions_text(int count)
{
    return std::to_string(count) + (count == 1 ? " small division" : " small divisions");
}

// A part of a small division to the nearest tenth, as a reader of a meter estimates it: 1 to 9
// (a pixel past a tick is a tenth at least, a pixel before the next one nine at most). A tenth
// of the finest division is within every range's tolerance.
int tenths(int pixels, int division_pixels)
{
    return std::clamp(int(std::lround(10.0 * pixels / division_pixels)), 1, 9);
}

std::string tenths_text(int count)
{
    return "about " + std::to_string(count) + (count == 1 ? " tenth" : " tenths");
}

} // namespace

std::string pointer_place(Scale scale, int pointer_pos)
{
    const ScaleGeometry scale_geometry = geometry(scale);
    const int pixels = std::clamp(pointer_pos, 0, 600);
    const int divisions = pixels / scale_geometry.division_pixels;
    const int part = pixels % scale_geometry.division_pixels;
    const int mark = divisions / scale_geometry.divisions_per_mark;
    const int past = divisions % scale_geometry.divisions_per_mark;
    const std::string mark_text = "the " + std::to_string(mark * scale_geometry.units_per_mark) +
                                  " mark of " + std::string(scale_geometry.name);
    if (part == 0)
        return past == 0 ? "exactly on " + mark_text
                         : "exactly " + divisions_text(past) + " past " + mark_text;
    const std::string part_words = tenths_text(tenths(part, scale_geometry.division_pixels));
    if (past == 0) return "past " + mark_text + " by " + part_words + " of a small division";
    return divisions_text(past) + " past " + mark_text + ", and " + part_words + " of the next";
}

std::string describe_meter_face()
{
    return std::string(face_text);
}

std::string describe_meter(const RangeEntry& range, const RangeSettings& settings, int pointer_pos)
{
    std::string label = range_label(range.full_scale);
    label.erase(0, label.find_first_not_of(' '));
    std::string text(face_text);
    text += " The range switch shows " + utf8_of_pc_text(label) + ", read on " +
            std::string(geometry(settings.scale).name) + ".";
    text += " The pointer stands " + pointer_place(settings.scale, pointer_pos) + ".";
    return text;
}

} // namespace drills::halvane
