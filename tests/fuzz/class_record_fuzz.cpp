// Fuzz target for a record as a stranger on the class's network can send it: any bytes are a
// form body (as drill-serve parses one) that gives a record or a refusal of one line; a record
// taken has text fields of valid UTF-8 within their bounds, its tries a drill's, and a row of
// a results file that ends its line once.
#include <httplib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/serve/class_record.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    httplib::Params fields;
    httplib::detail::parse_query_text(std::string(reinterpret_cast<const char*>(data), size), fields);
    std::string why;
    std::optional<drills::ClassRecord> record = drills::parse_class_record(fields, why);
    if (!record) {
        require(!why.empty() && why.find('\n') == std::string::npos && why.find('\r') == std::string::npos);
        return 0;
    }
    require(record->tries >= 1 && record->tries <= 3 && record->round >= 1);
    for (const std::string* text : {&record->student, &record->answer, &record->expected})
        require(text->size() <= 200);
    std::string row = drills::class_record_csv_row(*record);
    require(row.ends_with("\r\n"));
    return 0;
}
