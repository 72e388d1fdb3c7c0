// Runs one drill in the page and hands its results and its end to the page.
#include "services/backends/web/web.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "services/backends/web/web_backend.h"
#include "services/results/results.h"
#include "services/results/round.h"

// The page's results.js keeps the results for the end line and reports them to a learning
// platform. The calls, each with one object as JSON text:
//   before the drill starts: Module.drillResults.resumeState() -> a resume state, '' for a
//     fresh start, and Module.drillResults.student() -> the student's name, '' for none (the
//     page's ?student=NAME comes first);
//   Module.drillResults.start({drill, header, roundSize, mastery}): mastery is the passing
//     percentage the page was built with, or null;
//   Module.drillResults.record({row, id, type, description, response, expected, right, tries,
//     round, score: {raw, min, max, scaled}, progress, roundComplete, passed, resume}) after each
//     graded question: row is the CSV row, score.raw a percentage from 0 to 100 and score.scaled
//     the same as a fraction (both truncated, never rounded up), progress the share of its round
//     answered so far (a fraction, truncated), passed true or false once a whole round is done
//     and null before, resume the state to store;
//   Module.drillResults.end({summary, resume}) at the drill's own end.
EM_JS(void, web_results_call, (const char* method, const char* json),
      { Module.drillResults[UTF8ToString(method)](JSON.parse(UTF8ToString(json))); });

// The page's reader.js keeps what a screen reader reads: the picture's description, the
// screen's text, announcements, the entry typed so far and the drill's own sound switch.
EM_JS(void, web_reader_describe, (const char* text), {
    if (Module.drillReader) Module.drillReader.describe(UTF8ToString(text));
});
EM_JS(void, web_reader_announce, (const char* text, int assertive), {
    if (Module.drillReader) Module.drillReader.announce(UTF8ToString(text), Boolean(assertive));
});
EM_JS(void, web_reader_entry, (const char* text), {
    if (Module.drillReader) Module.drillReader.entry(UTF8ToString(text));
});
EM_JS(void, web_reader_screen_text, (const char* text), {
    if (Module.drillReader) Module.drillReader.screenText(UTF8ToString(text));
});
EM_JS(void, web_reader_tunes, (int on), {
    if (Module.drillReader) Module.drillReader.tunes(Boolean(on));
});
EM_JS(void, web_warn, (const char* lines), { console.warn(UTF8ToString(lines)); });
EM_JS(void, web_log_tones, (), { Module.drillSound.logTones(); });

// A text of the page's, in memory the program frees: Module.drillResults.NAME() (nothing when
// the page has no such call or it fails), or with a name of "" the URL's query. Called, not
// evaluated from a script's text: a new window compiles no script for it.
EM_JS(char*, web_page_text, (const char* name), {
    let text = "";
    const call = UTF8ToString(name);
    try {
        if (call == "")
            text = location.search;
        else if (Module.drillResults && typeof Module.drillResults[call] == "function")
            text = Module.drillResults[call]();
    } catch (error) {
        text = "";
    }
    text = text == null ? "" : String(text).replaceAll(String.fromCharCode(0), String.fromCharCode(0xfffd));
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});

namespace drills {

namespace {

// The passing percentage the page was built with (the build's DRILLS_WEB_MASTERY); empty for none.
constexpr std::string_view built_mastery = DRILLS_WEB_MASTERY;

// The page's answer to Module.drillResults.NAME() as text ('' when it has none), or with
// an empty name the URL's query. It comes back as a C string, which would end at a NUL: each
// NUL comes as U+FFFD instead, which no resume state holds either, so that a state with one in
// it (a platform's suspend_data) is refused whole rather than taken up to it.
std::string page_text(std::string_view name)
{
    char* text = web_page_text(std::string(name).c_str());
    std::string copy = text;
    std::free(text);
    return copy;
}

std::string json_bool(std::optional<bool> value)
{
    return !value ? "null" : *value ? "true" : "false";
}

std::optional<bool> passed_at(const RoundTally& round, const RoundScore& score, std::string_view mark,
                              MarkScale scale)
{
    if (!round.complete() || mark.empty()) return std::nullopt;
    return passes(score, mark, scale);
}

// A JSON object, field by field: raw takes the value's JSON text, text a string to quote.
// Built in one string, not in a chain of temporaries (the page's program is smaller so).
class JsonObject {
  public:
    [[gnu::noinline]] JsonObject& raw(std::string_view name, std::string_view json)
    {
        m_json.append(m_json.size() > 1 ? ",\"" : "\"").append(name).append("\":").append(json);
        return *this;
    }
    JsonObject& text(std::string_view name, std::string_view value) { return raw(name, json_string(value)); }
    JsonObject& number(std::string_view name, long long value) { return raw(name, std::to_string(value)); }
    std::string done() { return m_json.append("}"); }

  private:
    std::string m_json = "{";
};

std::string record_json(const ResultRecord& record, const RoundTally& round)
{
    const QuestionResult& result = record.result;
    const RoundScore& score = record.round.score;
    std::string score_json = JsonObject()
                                 .raw("raw", score.raw())
                                 .raw("min", "0")
                                 .raw("max", "100")
                                 .raw("scaled", score.scaled())
                                 .done();
    return JsonObject()
        .text("row", results_csv_row(record))
        .text("id", record.round.id)
        .text("type", record.type)
        .text("description", record.words)
        .text("response", result.answer)
        .text("expected", result.expected)
        .raw("right", json_bool(result.right))
        .number("tries", result.tries)
        .number("round", record.round.round)
        .raw("score", score_json)
        .raw("progress", RoundScore{record.round.answered, score.size}.scaled())
        .raw("roundComplete", json_bool(record.round.complete))
        .raw("passed", json_bool(passed_at(round, score, built_mastery, MarkScale::percent)))
        .text("resume", record.round.resume)
        .done();
}

// What the drill says for a screen reader goes to the page's reader.js. At each wait for a key
// or a line, the screen's text rows go too: the rows that hold text, in reading order, with
// colour blocks read as their colours' names.
class PageReader final : public Recorder {
  public:
    explicit PageReader(const Display& display) : m_display(display) {}
    void input_wait_started(WaitKind, const WaitKeys&) override
    {
        std::string text;
        for (const std::string& row : m_display.reader_text()) {
            std::size_t first = row.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            if (!text.empty()) text += '\n';
            text += row.substr(first);
        }
        web_reader_screen_text(text.c_str());
    }
    void picture_described(std::string_view text) override { web_reader_describe(std::string(text).c_str()); }
    void announced(std::string_view text, bool assertive) override
    {
        web_reader_announce(std::string(text).c_str(), assertive);
    }
    void entry_changed(std::string_view text) override { web_reader_entry(std::string(text).c_str()); }
    void sound_switch_changed(bool on) override { web_reader_tunes(on); }

  private:
    const Display& m_display;
};

// The options of the page's URL query. What it cannot take is one warning on the console,
// a line for each name: a browser takes a millisecond or more for each warning the program
// writes, and a query may hold thousands.
PageOptions page_options(std::string_view drill_name)
{
    std::vector<std::string> warnings;
    PageOptions options = parse_drill_query(drill_name, page_text(""), warnings);
    std::string lines;
    for (const std::string& warning : warnings) {
        if (!lines.empty()) lines += '\n';
        lines += std::string(drill_name) + ": " + warning;
    }
    if (!lines.empty()) web_warn(lines.c_str());
    return options;
}

} // namespace

// Nothing in the page ends a drill from outside (closing the tab just stops it), and the
// browser build catches no exceptions: a drill runs until it returns. A page left before then
// reports its session to a learning platform from results.js.
int run_on_web(std::string_view drill_name, void (*drill)(Display& display, const DrillOptions& options),
               const RoundRules& round)
{
    std::string name(drill_name);
    PageOptions options = page_options(name);
    if (options.test || options.clock) web_log_tones(); // tests compare the tones with the replay's
    std::optional<ResumeState> resumed;
    if (std::string state = page_text("resumeState"); !state.empty()) {
        std::string why;
        resumed = parse_resume_text(state, round, why);
        if (resumed)
            options.drill.resume = state;
        else
            web_warn((name + ": " + why + "; the drill starts afresh").c_str());
    }
    ResultsLog results(
        name, [] { return local_time_text(std::time(nullptr)); }, round, resumed);
    results.set_student(options.drill.student ? *options.drill.student : page_text("student"));
    results.on_record([&results](const ResultRecord& record) {
        web_results_call("record", record_json(record, results.round()).c_str());
    });
    std::string mastery = built_mastery.empty() ? "null" : std::string(built_mastery);
    web_results_call("start", JsonObject()
                                  .text("drill", name)
                                  .text("header", results_csv_header())
                                  .number("roundSize", round.round_size())
                                  .raw("mastery", mastery)
                                  .done()
                                  .c_str());

    WebBackend backend(options.clock);
    Display display(backend);
    display.add_recorder(results);
    PageReader reader(display);
    display.add_recorder(reader);
    drill(display, options.drill);
    display.report_session_end(results.end_session(SessionEnding::own_way_out));
    web_results_call(
        "end",
        JsonObject().text("summary", results.summary()).text("resume", results.resume()).done().c_str());
    // The services present only before they wait; the drill's last screen comes after its last wait.
    backend.present(display.shown_frame());
    backend.set_caret(std::nullopt);
    backend.ended();
    return 0;
}

} // namespace drills
