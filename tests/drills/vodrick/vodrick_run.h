// One scripted run of the series-circuit drill on the headless backend, and key scripts that
// reach a chosen problem: the deck follows the clock, so a test picks a clock that deals the
// problems it wants.
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>

#include "drills/vodrick/bank.h"
#include "drills/vodrick/vodrick.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {

class VodrickRun : public DrillRun {
  public:
    explicit VodrickRun(std::string_view keys, double clock = 43200)
        : DrillRun(keys, clock), m_drill(display())
    {
        run([this](Display&) { m_drill.run(); });
    }

    const Vodrick& drill() const { return m_drill; }

    // Pixels of this attribute inside the rectangle, ends included.
    int count(int attribute, int x1, int y1, int x2, int y2) const
    {
        int found = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) found += pixel(x, y) == attribute;
        return found;
    }

  private:
    Vodrick m_drill;
};

// The right equation key of every step of a problem.
inline std::string solving_keys(int number)
{
    std::string keys;
    for (const vodrick::StepRow& step : vodrick::steps)
        if (step.problem == number) keys += char('0' + step.equation);
    return keys;
}

// The parts of a key script, one after another.
inline std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string script;
    for (std::string_view part : parts) script.append(part);
    return script;
}

// The first clock from 43200 on, within an hour, whose deck starts with the problem; a failure
// of the test (and the first clock) when there is none, so that a broken shuffle cannot hang it.
inline double clock_dealing_first(int number)
{
    for (double clock = 43200; clock < 46800; ++clock)
        if (VodrickRun(" ", clock).drill().deck.order()[0] == number) return clock;
    ADD_FAILURE() << "no clock within an hour deals problem " << number << " first";
    return 43200;
}

} // namespace drills::testing
