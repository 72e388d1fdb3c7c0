// How the student did: what a drill reports of each graded question, the session around
// the questions, and the texts formed from them for every front end: the summary line and
// the CSV rows of a results file.
#pragma once

#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "services/recorder.h"
#include "services/results/round.h"

namespace drills {

// One graded question, reported once, when its outcome is final. Texts are code page 437, as
// the drill has them.
struct QuestionResult {
    int problem = 0;  // its number in the drill's bank (the colour code: the mode, 1 or 2)
    int question = 1; // within the problem (the series circuits: the step; the colour code:
                      // the resistance drawn, in ohms)
    int tries = 1;    // tries used, 1-3
    bool right = false;
    std::string answer;   // the last answer as typed, or the keys pressed
    std::string expected; // the expected answer as the drill shows it
    bool keys = false;    // the answer is keys pressed rather than a line typed
    DrillPlace place{};   // where the drill stands, filled in by the services
};

// A graded question as it leaves the drill: stamped with its time and drill, texts in UTF-8,
// and placed in its round.
struct ResultRecord {
    std::string time; // ISO 8601 with its offset
    std::string drill;
    QuestionResult result;
    std::string student{}; // whose results, in UTF-8; may be empty
    std::string words{};   // the question as the drill asks it
    std::string type{};    // "numeric" for a number typed, "fill-in" for keys pressed
    RoundPlace round{};    // its id, its round, the score after it, and the resume state
};

enum class SessionEnding {
    own_way_out, // the drill's own end (its quit key or menu choice)
    stopped,     // from outside: window closed, page left, signal, a script's end
};

struct SessionRecord {
    std::string drill;
    std::string start; // ISO 8601 with its offset
    std::string end;
    SessionEnding ending = SessionEnding::own_way_out;
    std::string resume; // the resume state to go on with the round from
};

// "9 questions, 7 right (5 on the first try), 2 missed"; empty when no question was graded.
std::string results_summary(const std::vector<ResultRecord>& records);

// A results file's header row, and one record as a row, each with its CRLF.
std::string results_csv_header();
std::string results_csv_row(const ResultRecord& record);

// UTF-8 text as a JSON string, in quotes, with quotes, backslashes and control characters escaped.
std::string json_string(std::string_view text);

// A number as the drills show it, without number_to_text's leading blank.
std::string result_number(double value);

// Code page 437 text in UTF-8.
std::string utf8_of_pc_text(std::string_view text);
// Screen texts joined as words: in UTF-8, each run of blanks one blank, none at either end.
std::string spoken_words(std::initializer_list<std::string_view> pc_texts);

// ISO 8601 local time with its offset, "2026-12-30T10:40:00+01:00".
std::string local_time_text(std::time_t time);
// A scripted run's clock as ISO 8601: seconds since midnight of 2000-01-01 UTC.
std::string script_time_text(double seconds);

// The session's records as a recorder: every graded question stamped with the time of the
// clock and the drill, placed in the drill's round (from a fresh start or a resume state),
// kept, and handed to the listener set with on_record.
class ResultsLog final : public Recorder {
  public:
    using Clock = std::function<std::string()>; // the time now, as ISO 8601

    ResultsLog(std::string drill, Clock clock, const RoundRules& rules,
               std::optional<ResumeState> resumed = std::nullopt);

    void on_record(std::function<void(const ResultRecord&)> listener) { m_listener = std::move(listener); }
    void set_student(std::string student) { m_student = std::move(student); } // stamped on each record
    void question_graded(const QuestionResult& result) override;

    const std::vector<ResultRecord>& records() const { return m_records; }
    std::string summary() const { return results_summary(m_records); }
    SessionRecord end_session(SessionEnding ending) const; // the session from its start to now
    const RoundTally& round() const { return m_round; }
    std::string resume() const { return resume_text(m_round.rules().drill, m_round.state()); }

  private:
    std::string m_drill;
    Clock m_clock;
    std::string m_start;
    std::string m_student;
    RoundTally m_round;
    std::vector<ResultRecord> m_records;
    std::function<void(const ResultRecord&)> m_listener;
};

} // namespace drills
