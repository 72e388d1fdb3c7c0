// drill-questions: what the class report needs to know of each drill, as JSON on standard
// output: its menu name, the questions in a whole round, whether it draws its problems at
// random, and the words of every question it can ask, keyed "PROBLEM-QUESTION" as its results
// rows number them. Made from the drills' own banks and rounds, so the report reads the
// questions as the drills ask them.
#include <cstdio>
#include <string>

#include "drills/catalogue.h"
#include "generated/report_drills.h"
#include "services/results/results.h"
#include "services/results/round.h"

int main()
{
    using namespace drills;
    std::string json = "{";
    for (const CatalogueEntry& entry : catalogue) {
        const RoundRules* rules = round_rules_of(entry.name);
        if (!rules) continue;
        if (json.size() > 1) json += ",";
        json += '\n';
        json += json_string(entry.name);
        json += ": {\"menuName\": ";
        json += json_string(entry.menu_name);
        json += ", \"roundSize\": " + std::to_string(rules->round_size());
        json += rules->deck_size == 0 ? ", \"random\": true" : ", \"random\": false";
        json += ", \"words\": {";
        bool first = true;
        for (auto [problem, question] : every_question(*rules)) {
            std::string words = rules->words(problem, question);
            if (words.empty()) continue;
            if (!first) json += ", ";
            json += json_string(std::to_string(problem) + "-" + std::to_string(question));
            json += ": ";
            json += json_string(words);
            first = false;
        }
        json += "}}";
    }
    json += "\n}\n";
    return std::fwrite(json.data(), 1, json.size(), stdout) == json.size() && std::fflush(stdout) == 0 ? 0
                                                                                                       : 1;
}
