#include "drills/common/face.h"

#include "services/display.h"

namespace drills {

namespace {
constexpr int face_x = 320;
constexpr int face_y = 260;
constexpr int outline_attribute = 15;
constexpr int head_attribute = 12;
constexpr double half_turn = 3.14; // the mouth arcs run between 0 and this
constexpr double mouth_aspect = 0.8;

struct WarbleTone {
    double hz;
    double ticks;
};
constexpr WarbleTone warble_round[] = {{3000, 0.08}, {1000, 0.06}, {2000, 0.05}};
constexpr int warble_rounds = 30;
} // namespace

std::string_view face_meaning(bool right)
{
    return right ? "A smiling face: right." : "A frowning face: wrong.";
}

void show_face(Display& display, bool right, const bool& sound_on)
{
    display.draw_circle(face_x, face_y, 40, outline_attribute);
    display.draw_circle(face_x - 20, face_y - 10, 5, outline_attribute);
    display.draw_circle(face_x + 20, face_y - 10, 5, outline_attribute);
    display.fill_area(face_x + 1, face_y + 1, head_attribute, outline_attribute);
    if (right) {
        // From the left side through the lowest point to the right side.
        display.draw_circle(face_x, face_y + 5, 15, outline_attribute, half_turn, 0, mouth_aspect);
        display.announce(face_meaning(true));
        happy_tune(display, sound_on);
    } else {
        // From the right side through the highest point to the left side, 10 pixels lower.
        display.draw_circle(face_x, face_y + 15, 15, outline_attribute, 0, half_turn, mouth_aspect);
        display.announce(face_meaning(false), Urgency::assertive);
        warble(display, sound_on);
    }
}

void happy_tune(Display& display, const bool& sound_on)
{
    if (sound_on) display.play_tune(happy_tune_text);
}

void warble(Display& display, const bool& sound_on)
{
    if (!sound_on) return;
    display.play_tune("MB");
    for (int round = 0; round < warble_rounds; ++round)
        for (const WarbleTone& tone : warble_round) display.play_tone(tone.hz, tone.ticks);
}

} // namespace drills
