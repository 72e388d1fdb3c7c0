// Runs one drill in the page and hands its results and its end to the page.
#include "services/backends/web/web.h"

#include <emscripten.h>

#include <ctime>
#include <string>
#include <vector>

#include "services/backends/web/web_backend.h"
#include "services/results.h"

// The page's results.js keeps the results for the end line and reports them to a learning
// platform; each call below is one step of it.
EM_JS(void, web_results_start, (const char* drill, const char* header),
      { Module.drillResults.start(UTF8ToString(drill), UTF8ToString(header)); });
EM_JS(void, web_result,
      (const char* row, int problem, int question, int right, const char* answer, int single_key), {
          Module.drillResults.record(UTF8ToString(row), problem, question, Boolean(right),
                                     UTF8ToString(answer), Boolean(single_key));
      });
EM_JS(void, web_results_end, (const char* summary), { Module.drillResults.end(UTF8ToString(summary)); });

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
EM_JS(void, web_log_tones, (), { Module.drillPage.logTones(); });

namespace drills {

namespace {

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
    PageOptions options =
        parse_drill_query(drill_name, emscripten_run_script_string("location.search"), warnings);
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
int run_on_web(std::string_view drill_name, void (*drill)(Display& display, const DrillOptions& options))
{
    std::string name(drill_name);
    PageOptions options = page_options(name);
    if (options.test || options.clock) web_log_tones(); // tests compare the tones with the replay's
    ResultsLog results(name, [] { return local_time_text(std::time(nullptr)); });
    results.on_record([](const ResultRecord& record) {
        const QuestionResult& result = record.result;
        web_result(results_csv_row(record).c_str(), result.problem, result.question, result.right,
                   result.answer.c_str(), result.keys && result.answer.size() == 1);
    });
    web_results_start(name.c_str(), results_csv_header().c_str());

    WebBackend backend(options.clock);
    Display display(backend);
    display.add_recorder(results);
    PageReader reader(display);
    display.add_recorder(reader);
    drill(display, options.drill);
    display.report_session_end(results.end_session(SessionEnding::own_way_out));
    web_results_end(results.summary().c_str());
    // The services present only before they wait; the drill's last screen comes after its last wait.
    backend.present(display.shown_frame());
    backend.set_caret(std::nullopt);
    backend.ended();
    return 0;
}

} // namespace drills
