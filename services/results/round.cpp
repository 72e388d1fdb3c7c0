// The round, its score, the resume state's text and the exact pass-or-fail comparison.
#include "services/results/round.h"

#include <algorithm>
#include <charconv>

#include "services/text/number_text.h"

namespace drills {
namespace {

// Keeps a drill's round as questions are graded, scores it, and carries it between sessions as one
// line of text. RoundTally owns a ResumeState: each graded call adds an outcome, rolls a full
// round over into the latest one, and hands back the score with the state as resume_text writes
// it. parse_resume_text reads that line back and refuses what does not fit the drill's RoundRules,
// so the writer and the parser must change together. Scores and pass marks are worked out in whole
// numbers, never in floating point.
constexpr std::string_view state_version = "v2";
constexpr std::string_view first_version = "v1"; // the first seven fields alone
constexpr int most_rounds = 999999;
constexpr std::size_t most_own_digits = 16;

std::string outcomes_text(const std::vector<bool>& outcomes)
{
    std::string text;
    for (bool right : outcomes) text += right ? '1' : '0';
    return text;
}

// Keeps empty parts, so n separators always give n + 1 parts. The field count in parse_resume_text
// rests on this, since a first-round state has nothing between the semicolons of its outcome
// fields. The parts are views into text and hold only as long as its characters do.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

// A whole number of digits alone, within [low, high].
std::optional<long long> whole_number(std::string_view text, long long low, long long high)
{
    long long value = 0;
    // Twelve digits fit a long long with room to spare, so the conversion below cannot overflow
    // and its error needs no check. "0" passes, "07" and "" do not.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string_view::npos ||
        (text.size() > 1 && text[0] == '0')) // one way to write each number, as resume_text writes it
        return std::nullopt;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// The tune settings as the tune string that sets them: octave, tempo, length, articulation,
// foreground or background.
std::string tune_text(const TuneState& tune)
{
    const char* articulation = tune.articulation == Articulation::legato     ? "ML"
                               : tune.articulation == Articulation::staccato ? "MS"
                                                                             : "MN";
    std::string text = "O";
    text.append(std::to_string(tune.octave));
    text.append("T").append(std::to_string(tune.tempo)).append("L").append(std::to_string(tune.length));
    return text.append(articulation).append(tune.background ? "MB" : "MF");
}

// Takes the commands in the one order tune_text writes them, cutting each off the front of text as
// it is read. Whatever is missing, out of range or out of order gives nullopt.
std::optional<TuneState> tune_of(std::string_view text)
{
    TuneState tune;
    auto number = [&text](char command, long long low, long long high) -> std::optional<long long> {
        if (text.empty() || text[0] != command) return std::nullopt;
        // At most three digits are taken. A fourth stays at the front of text, where the next
        // command's letter is expected, and so the string is refused.
        std::size_t end = 1;
        while (end < text.size() && end < 4 && text[end] >= '0' && text[end] <= '9') ++end;
        std::optional<long long> value = whole_number(text.substr(1, end - 1), low, high);
        text.remove_prefix(end);
        return value;
    };
    std::optional<long long> octave = number('O', 0, 6);
    std::optional<long long> tempo = octave ? number('T', 32, 255) : std::nullopt;
    std::optional<long long> length = tempo ? number('L', 1, 64) : std::nullopt;
    // Exactly two commands of two letters must be left, such as "MNMF", which also rules out
    // anything trailing and makes the substr calls below fit.
    if (!length || text.size() != 4) return std::nullopt;
    tune.octave = int(*octave);
    tune.tempo = int(*tempo);
    tune.length = int(*length);
    std::string_view articulation = text.substr(0, 2), play = text.substr(2);
    if (articulation == "ML")
        tune.articulation = Articulation::legato;
    else if (articulation == "MS")
        tune.articulation = Articulation::staccato;
    else if (articulation != "MN")
        return std::nullopt;
    if (play != "MF" && play != "MB") return std::nullopt;
    tune.background = play == "MB";
    return tune;
}

// Empty text gives an empty list, not nullopt: a round with nothing answered yet is a valid state.
std::optional<std::vector<bool>> outcomes_of(std::string_view text)
{
    if (text.find_first_not_of("01") != std::string_view::npos) return std::nullopt;
    std::vector<bool> outcomes;
    for (char c : text) outcomes.push_back(c == '1');
    return outcomes;
}

// A truncated decimal of right/size: whole part and `places` decimals.
std::string truncated(long long right, long long size, long long scale, int places)
{
    if (size <= 0) return "0";
    long long value = right * scale / size;
    long long unit = 1;
    for (int i = 0; i < places; ++i) unit *= 10;
    long long whole = value / unit, fraction = value % unit;
    if (fraction == 0) return std::to_string(whole);
    // The fraction needs its leading zeros: 333333 at seven places stands for .0333333. The zeros
    // at the end then go, so 12.50 becomes "12.5"; the loop stops before the point because the
    // fraction is not 0 here.
    std::string out = std::to_string(whole) + "." + padded_whole(fraction, places);
    while (out.back() == '0') out.pop_back();
    return out;
}

} // namespace

// Problems are numbered from 1. Without a deck questions_in is not called.
int RoundRules::round_size() const
{
    if (deck_size == 0) return random_round;
    int size = 0;
    for (int problem = 1; problem <= deck_size; ++problem) size += questions_in(problem);
    return size;
}

std::vector<std::pair<int, int>> every_question(const RoundRules& rules)
{
    if (rules.deck_size == 0)
        return rules.drawn_questions ? rules.drawn_questions() : std::vector<std::pair<int, int>>{};
    std::vector<std::pair<int, int>> questions;
    for (int problem = 1; problem <= rules.deck_size; ++problem)
        for (int question = 1; question <= rules.questions_in(problem); ++question)
            questions.emplace_back(problem, question);
    return questions;
}

// Adds up the questions of the problems in order until the sum passes the number answered. With
// problems of 3 and 2 questions, 4 answers give 3, then 5 > 4, so position 2; exactly 3 answers
// also give 2, as the first problem is then finished. An empty order gives 1.
int ResumeState::deck_position(const RoundRules& rules) const
{
    int asked = 0;
    for (std::size_t position = 0; position < order.size(); ++position) {
        asked += rules.questions_in(order[position]);
        if (asked > int(answered.size())) return int(position) + 1;
    }
    return 1;
}

// The answers left over once the problems before the current position are taken off: 4 answers
// with a first problem of 3 questions leave 1.
int ResumeState::settled_questions(const RoundRules& rules) const
{
    int before = 0;
    int position = deck_position(rules);
    for (int k = 1; k < position && k <= int(order.size()); ++k) before += rules.questions_in(order[k - 1]);
    return std::max(0, int(answered.size()) - before);
}

std::string resume_text(std::string_view drill, const ResumeState& state)
{
    std::string text(state_version);
    text.append(";").append(drill).append(";").append(std::to_string(state.round)).append(";");
    for (std::size_t k = 0; k < state.order.size(); ++k) {
        if (k > 0) text.push_back('.');
        text.append(std::to_string(state.order[k]));
    }
    if (state.order.empty()) text.push_back('-');
    text.append(";").append(outcomes_text(state.answered)).append(";").append(outcomes_text(state.latest));
    text.append(";");
    // Starts from the top four bits and writes all sixteen digits, leading zeros included, because
    // the parser accepts no shorter form.
    for (int shift = 60; shift >= 0; shift -= 4)
        text.push_back("0123456789abcdef"[(state.random >> shift) & 15]);
    text.append(";").append(tune_text(state.tune));
    text.append(state.sound_on ? ";1;" : ";0;");
    return text.append(state.own.empty() ? "-" : state.own);
}

// The checks build on each other: the field count comes before any field is indexed, and the
// drill's name before its rules are applied to the rest. why is set only on refusal.
std::optional<ResumeState> parse_resume_text(std::string_view text, const RoundRules& rules, std::string& why)
{
    auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return std::nullopt;
    };
    if (text.size() > 1000) return refuse("the resume state is too long to be one");
    std::vector<std::string_view> fields = split(text, ';');
    const bool first = fields.size() == 7 && fields[0] == first_version;
    if (!first && (fields.size() != 10 || fields[0] != state_version))
        return refuse("the resume state is not one of version " + std::string(state_version) +
                      " (v2;DRILL;ROUND;ORDER;ANSWERED;LATEST;RANDOM;TUNE;SWITCH;OWN) or " +
                      std::string(first_version));
    if (fields[1] != rules.drill) {
        // The other drill named only when it looks like a drill's name, so the line stays one line.
        std::string_view other = fields[1];
        bool a_name = !other.empty() && other.size() <= 20 &&
                      other.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
        return refuse("the resume state is one of " + (a_name ? std::string(other) : "another drill") +
                      ", not of " + std::string(rules.drill));
    }
    ResumeState state;
    std::optional<long long> round = whole_number(fields[2], 1, most_rounds);
    if (!round) return refuse("the resume state's round is no number from 1 to 999999");
    state.round = int(*round);

    const int size = rules.round_size();
    if (fields[3] != "-") {
        if (rules.deck_size == 0) return refuse("the resume state gives a deck order to a drill without one");
        // One slot more than the deck, so that problem numbers from 1 index it directly. No
        // repeats here and the full count below together prove a permutation: in a deck of 3,
        // "1.3.1" fails on the repeat and "1.3" on the count.
        std::vector<bool> seen(std::size_t(rules.deck_size) + 1, false);
        for (std::string_view number : split(fields[3], '.')) {
            std::optional<long long> problem = whole_number(number, 1, rules.deck_size);
            if (!problem || seen[std::size_t(*problem)])
                return refuse("the resume state's deck order is no order of the problems 1 to " +
                              std::to_string(rules.deck_size));
            seen[std::size_t(*problem)] = true;
            state.order.push_back(int(*problem));
        }
        if (int(state.order.size()) != rules.deck_size)
            return refuse("the resume state's deck order is no order of the problems 1 to " +
                          std::to_string(rules.deck_size));
    }
    std::optional<std::vector<bool>> answered = outcomes_of(fields[4]);
    std::optional<std::vector<bool>> latest = outcomes_of(fields[5]);
    if (!answered || !latest) return refuse("the resume state's outcomes are not all 0 or 1");
    // A full round is refused as well, since graded moves one into latest at once and never leaves
    // it in answered.
    if (int(answered->size()) >= size)
        return refuse("the resume state's round holds " + std::to_string(answered->size()) +
                      " answers; a round has " + std::to_string(size) + " questions");
    // Without the order there is no telling which problems the answers belong to, or where to go
    // on.
    if (rules.deck_size > 0 && state.order.empty() && !answered->empty())
        return refuse("the resume state has answers in a round without a deck order");
    // Round 1 and an empty latest must go together, and a later round needs exactly one outcome
    // for each question. RoundTally::score relies on this when it fills in unanswered places from
    // latest.
    if ((state.round == 1) != latest->empty() || (!latest->empty() && int(latest->size()) != size))
        return refuse("the resume state's latest whole round is not one of " + std::to_string(size) +
                      " questions (none in the first round)");
    state.answered = std::move(*answered);
    state.latest = std::move(*latest);

    std::string_view random = fields[6];
    unsigned long long value = 0;
    auto [end, error] = std::from_chars(random.data(), random.data() + random.size(), value, 16);
    // from_chars would also take upper-case or fewer digits, so length and alphabet are checked
    // apart from it. Sixteen hexadecimal digits fill 64 bits exactly.
    if (random.size() != 16 || random.find_first_not_of("0123456789abcdef") != std::string_view::npos ||
        error != std::errc() || end != random.data() + random.size())
        return refuse("the resume state's random state is not 16 lower-case hexadecimal digits");
    state.random = value;
    // Version 1 ends at this field, so the reads of fields 7 to 9 below must not be reached; tune,
    // switch and own part keep their defaults.
    if (first) return state;

    std::optional<TuneState> tune = tune_of(fields[7]);
    if (!tune)
        return refuse("the resume state's tune settings are not one of O0-6 T32-255 L1-64 MN|ML|MS MF|MB");
    state.tune = *tune;
    if (fields[8] != "1" && fields[8] != "0") return refuse("the resume state's sound switch is not 1 or 0");
    state.sound_on = fields[8] == "1";
    std::string_view own = fields[9];
    if (own != "-" && (own.empty() || own.size() > most_own_digits ||
                       own.find_first_not_of("0123456789") != std::string_view::npos))
        return refuse("the resume state's own part is not '-' or up to 16 digits");
    if (own != "-") state.own = own;
    return state;
}

// Drops the reason, so no text and refused text look the same to the caller; parse_resume_text is
// the one to call for a message.
std::optional<ResumeState> resumed_state(const std::optional<std::string>& text, const RoundRules& rules)
{
    std::string why;
    return text ? parse_resume_text(*text, rules, why) : std::nullopt;
}

// 10000 is 100 for the percentage times 100 for two decimals.
std::string RoundScore::raw() const
{
    return truncated(right, size, 10000, 2);
}

std::string RoundScore::scaled() const
{
    return truncated(right, size, 10000000, 7);
}

std::optional<bool> passes(const RoundScore& score, std::string_view mark, MarkScale scale)
{
    // The mark as digits over a power of ten: "66.67" is 6667 / 100.
    std::size_t point = mark.find('.');
    std::string_view whole = mark.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : mark.substr(point + 1);
    // ".5" and "80." are taken; "", ".", a sign or an exponent are not. The length limits keep the
    // numerator below 10^12 and the denominator at or below 10^11.
    if ((whole.empty() && fraction.empty()) || whole.size() > 3 || fraction.size() > 9 ||
        whole.find_first_not_of("0123456789") != std::string_view::npos ||
        fraction.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long numerator = 0, denominator = 1;
    for (char c : whole) numerator = numerator * 10 + (c - '0');
    for (char c : fraction) {
        numerator = numerator * 10 + (c - '0');
        denominator *= 10;
    }
    // A percentage is a further hundredth: "66.67" becomes 6667 / 10000. For 2 right of 3 the
    // comparison is then 2 * 10000 = 20000 against 6667 * 3 = 20001, which does not pass, in line
    // with raw giving "66.66".
    if (scale == MarkScale::percent) denominator *= 100;
    if (score.size <= 0) return std::nullopt;
    // right / size >= numerator / denominator, in whole numbers (both sides stay below 2^63).
    return (long long)score.right * denominator >= numerator * (long long)score.size;
}

// Keeps a reference to rules, so they must outlive the tally; the resumed state is copied.
RoundTally::RoundTally(const RoundRules& rules, std::optional<ResumeState> resumed)
    : m_rules(rules), m_state(resumed.value_or(ResumeState{}))
{
}

RoundScore RoundTally::score() const
{
    RoundScore score{0, m_rules.round_size()};
    for (bool right : m_state.answered) score.right += right;
    // Starts where this round's answers stop. With 3 of 10 answered in a later round, places 0 to
    // 2 come from answered and 3 to 9 from latest. In the first round latest is empty, so
    // unanswered questions simply add nothing.
    for (std::size_t k = m_state.answered.size(); k < m_state.latest.size(); ++k)
        score.right += m_state.latest[k];
    return score;
}

RoundPlace RoundTally::graded(int problem, int question, bool right, const DrillPlace& place)
{
    const bool deck = m_rules.deck_size > 0;
    RoundPlace out;
    out.round = m_state.round;
    // Without a deck the id uses the place in the round, taken before the answer is added: the
    // first question of round 1 is "r1-p1-q1", whatever problem was drawn.
    int id_problem = deck ? problem : int(m_state.answered.size()) + 1;
    int id_question = deck ? question : 1;
    out.id = std::string("r").append(std::to_string(m_state.round)).append("-p");
    out.id.append(std::to_string(id_problem)).append("-q").append(std::to_string(id_question));

    m_state.answered.push_back(right);
    m_state.random = place.random;
    m_state.tune = place.tune;
    m_state.sound_on = place.sound_on;
    m_state.own = place.own;
    if (deck) m_state.order = place.order;
    out.score = score();
    // Read before a full round is emptied below, so the last question of ten reports 10 and not 0.
    out.answered = int(m_state.answered.size());
    if (int(m_state.answered.size()) >= m_rules.round_size()) {
        // A moved-from vector has no promised content, so the clear is what makes the new round
        // start empty. The emptied order is written as '-', which asks for a new shuffle.
        m_state.latest = std::move(m_state.answered);
        m_state.answered.clear();
        m_state.order.clear();
        // Capped at the highest round the parser takes, so that the text written stays readable.
        m_state.round = std::min(m_state.round + 1, most_rounds);
    }
    // Comes after the rollover, so the question that ends the first round already reports
    // complete, and the resume text below describes the start of the next round.
    out.complete = complete();
    out.resume = resume_text(m_rules.drill, m_state);
    return out;
}

} // namespace drills
