// The ten problems as a student meets them: each circuit with its labels in the upper band,
// and the three questions at their centred columns with the answers typed after them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drills/trelvin/circuits.h"
#include "services/screen/draw_path.h"
#include "tests/drills/trelvin/trelvin_run.h"

namespace drills::testing {
namespace {

using trelvin::problems;

// The upper band as the problem should leave it: the circuit on attribute 2, then the dots of
// every label the problem lists in attribute 0.
std::unique_ptr<Page> expected_band(int n)
{
    auto page = std::make_unique<Page>();
    page->fill(2);
    PathState pen;
    draw_path(*page, pen, trelvin::circuit_drawing(trelvin::build_circuits(), n));
    for (const trelvin::LabelRow& label : problems[std::size_t(n - 1)].labels) {
        if (label.slot == 0) continue;
        int x = label.slot == 1 && n < 10 ? 120 : label.x;
        for (char character : label.text) {
            for (int row = 0; row < 8; ++row)
                for (int bit = 7; bit >= 1; --bit)
                    if (Display::font_glyph_row(static_cast<unsigned char>(character), row) >> bit & 1)
                        (*page)[pixel_index(x + 8 - bit, label.y + row)] = 0;
            x += 8;
        }
    }
    return page;
}

TEST(TrelvinProblems, EachDrawsItsCircuitAndLabelsInTheUpperBand)
{
    ProblemOrder order = first_cycle();
    for (int position = 1; position <= 10; ++position) {
        int n = order[std::size_t(position - 1)];
        SCOPED_TRACE("problem " + std::to_string(n) + " at position " + std::to_string(position));
        TrelvinRun run(keys_to_position(order, position));
        ASSERT_EQ(run.ending, "waiting for a line");
        ASSERT_EQ(run.drill().problem_order.position(), position);
        auto expected = expected_band(n);
        int wrong = 0;
        for (int y = 4; y <= 139; ++y)
            for (int x = 5; x <= 634; ++x)
                if (run.pixel(x, y) != (*expected)[pixel_index(x, y)] && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << run.pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TrelvinProblems, LabelsStandBesideTheirParts)
{
    // Problem 10 letters its battery label left of the battery in the middle, and the last
    // character of "R2-6A" over the left resistor; problem 1 lists all seven slots.
    TrelvinRun ten(keys_to_problem(10));
    EXPECT_TRUE(ten.lettered("100V", 255, 67));
    EXPECT_TRUE(ten.lettered("R2-6A", 145, 67));
    EXPECT_TRUE(ten.lettered("R5-2A", 475, 95));
    EXPECT_EQ(ten.pixel(180, 50), 8); // the left resistor's lead, above the label
    EXPECT_EQ(ten.pixel(311, 66), 8); // the battery's long plate in the middle
    EXPECT_EQ(ten.pixel(190, 66), 2); // and none at the left

    TrelvinRun one(keys_to_problem(1));
    EXPECT_TRUE(one.lettered("ET", 120, 67));
    EXPECT_TRUE(one.lettered("55V", 230, 7));
    EXPECT_TRUE(one.lettered("R3-15V", 360, 7));
    EXPECT_TRUE(one.lettered("R6", 475, 95));
    EXPECT_FALSE(one.lettered("R6", 476, 95));
}

// Where each question starts and where its answer is typed: (80 - length) / 2 - 1 with halves
// to even, and the entry right after the question's closing blank.
struct QuestionPlace {
    int n, q, column, answer_column;
};
constexpr QuestionPlace question_places[] = {
    {1, 1, 20, 57}, {1, 2, 12, 66}, {1, 3, 22, 55}, {2, 1, 32, 46},  {2, 2, 12, 65},  {2, 3, 16, 62},
    {3, 1, 24, 55}, {3, 2, 24, 55}, {3, 3, 20, 59}, {4, 1, 23, 55},  {4, 2, 24, 53},  {4, 3, 14, 65},
    {5, 1, 22, 56}, {5, 2, 12, 65}, {5, 3, 12, 67}, {6, 1, 24, 53},  {6, 2, 24, 53},  {6, 3, 24, 55},
    {7, 1, 26, 51}, {7, 2, 22, 55}, {7, 3, 24, 54}, {8, 1, 24, 53},  {8, 2, 22, 55},  {8, 3, 11, 67},
    {9, 1, 14, 63}, {9, 2, 25, 53}, {9, 3, 17, 61}, {10, 1, 20, 58}, {10, 2, 16, 63}, {10, 3, 15, 63},
};

TEST(TrelvinProblems, QuestionsStandAtTheirColumnsWithTheAnswersAfterThem)
{
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("problem " + std::to_string(n));
        // Questions 1 and 2 answered right, the answer to question 3 typed but not entered.
        std::string third = right_entry(n, 3);
        third.resize(third.size() - std::string("{Enter}").size());
        TrelvinRun run(keys_to_problem(n) + right_entry(n, 1) + right_entry(n, 2) + third);
        ASSERT_EQ(run.ending, "waiting for a line");
        for (const QuestionPlace& place : question_places) {
            if (place.n != n) continue;
            const trelvin::QuestionRow& row =
                problems[std::size_t(n - 1)].questions[std::size_t(place.q - 1)];
            int question_row = 12 + 2 * (place.q - 1);
            std::string question(row.question.view());
            SCOPED_TRACE("question " + std::to_string(place.q));
            EXPECT_EQ(place.column + int(question.size()), place.answer_column);
            EXPECT_EQ(run.text(question_row, place.column - 1, 1), " ");
            EXPECT_EQ(run.text(question_row, place.column, int(question.size())), as_utf8(question));
            EXPECT_EQ(run.text(question_row, place.answer_column, int(row.answer.size()) + 1),
                      std::string(row.answer) + " ");
            EXPECT_EQ(run.ink_attribute(question_row, place.column), 8);
            EXPECT_EQ(run.ink_attribute(question_row, place.answer_column), 1);
        }
    }
}

TEST(TrelvinProblems, QuestionTextsKeepTheirOwnCharacters)
{
    // Ω is byte 234 and ² byte 253; problem 8 keeps its misspelling.
    EXPECT_EQ(problems[1].questions[0].question.view(), "FIND RT IN K\xEA ");
    EXPECT_EQ(problems[4].questions[1].question.view().size(), 53u);
    EXPECT_EQ(problems[4].questions[1].question.view().substr(16, 3), "E\xFD ");
    EXPECT_NE(problems[7].questions[2].question.view().find("VLUE OF 3\xEA"), std::string_view::npos);
}

} // namespace
} // namespace drills::testing
