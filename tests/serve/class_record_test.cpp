// A record from a page: what passes, what is refused and why, and its row in the export.
#include "tools/serve/class_record.h"

#include <gtest/gtest.h>

namespace drills {
namespace {

// A complete set of fields that parses, built anew on each call so that a test can spoil one field
// without affecting the others. The name holds a comma, quotes and a non-ASCII letter to exercise
// the quoting in the exported row.
RecordFields good_fields()
{
    return {{"id", "r1-p2-q470-abc123"},
            {"time", "2027-01-05T09:30:00+01:00"},
            {"student", "Zoë, \"Z\" Ndlovu"},
            {"drill", "pellatch"},
            {"problem", "1"},
            {"question", "4700"},
            {"tries", "2"},
            {"outcome", "right"},
            {"answer", "4.7K"},
            {"expected", "4700Ω"},
            {"round", "1"},
            {"score", "12.5"}};
}

TEST(ClassRecord, AGoodRecordIsTakenWithItsFields)
{
    std::string why;
    std::optional<ClassRecord> record = parse_class_record(good_fields(), why);
    // ASSERT, not EXPECT, because the lines below dereference the record and must not run without
    // one.
    ASSERT_TRUE(record) << why;
    EXPECT_EQ(record->student, "Zoë, \"Z\" Ndlovu");
    EXPECT_EQ(record->question, 4700);
    EXPECT_EQ(record->tries, 2);
    EXPECT_TRUE(record->right);
    // The name is quoted and its inner quotes doubled, while the plain fields stay bare. The id,
    // round and score are parsed but have no column in this row.
    EXPECT_EQ(record->score, "12.5");
    // The row a results file has for it: RFC 4180, the drills' own writer.
    EXPECT_EQ(class_record_csv_row(*record),
              "2027-01-05T09:30:00+01:00,\"Zoë, \"\"Z\"\" Ndlovu\",pellatch,1,4700,2,right,4.7K,4700Ω\r\n");
}

TEST(ClassRecord, ABadFieldIsRefusedWithOneLineNamingIt)
{
    struct Case {
        std::string field, value, why;
    };
    // Several values sit just past a limit: 4 tries, a score of 100.5, 201 bytes. February 30 is
    // well formed but no real day, and \xC3 needs a continuation byte that \x28 is not. The
    // explicit length 3 keeps the zero byte inside the string, which would otherwise end at "a".
    const Case cases[] = {
        {"drill", "../etc", "no drill is named \"../etc\""},
        {"outcome", "passed", "the outcome \"passed\" is neither right nor missed"},
        {"tries", "0", "the tries \"0\" are not a count"},
        {"tries", "-1", "the tries \"-1\" are not a count"},
        {"tries", "4", "the tries 4 are more than a drill's 3"},
        {"problem", "1.5", "the problem \"1.5\" is not a whole number"},
        {"question", "1234567890", "the question \"1234567890\" is not a whole number"},
        {"time", "yesterday", "the time \"yesterday\" is not an ISO 8601 time"},
        {"time", "2027-02-30T09:30:00Z", "is not an ISO 8601 time"},
        {"time", "2027-01-05T09:30:00", "is not an ISO 8601 time"}, // no offset
        {"round", "0", "the round \"0\" is not a count"},
        {"score", "100.5", "the score \"100.5\" is not a percentage from 0 to 100"},
        {"id", "short", "the id is not 8 to 64 letters"},
        {"id", "abc def ghi", "the id is not 8 to 64 letters"},
        {"answer", std::string(201, '7'), "the answer is longer than 200 bytes"},
        {"student", "\xC3\x28 broken", "the student is not text (UTF-8)"},
        {"student", std::string("a\0b", 3), "the student is not text (UTF-8)"},
        {"outcome", "right\nline two", "the outcome \"right?line two\" is neither"},
    };
    for (const Case& test : cases) {
        RecordFields fields = good_fields();
        // The result of find is used unchecked, so a new case must name a field that good_fields
        // supplies.
        fields.find(test.field)->second = test.value;
        std::string why;
        EXPECT_FALSE(parse_class_record(fields, why)) << test.field << "=" << test.value;
        // Only a fragment is looked for, since some cases give just part of the message.
        EXPECT_NE(why.find(test.why), std::string::npos) << why;
        // This matters most for the outcome holding a line break: the message quotes the value
        // with "?" in its place.
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

TEST(ClassRecord, EveryFieldOnceAndNoOther)
{
    // One string serves all three refusals, and the exact comparisons show that each reason
    // replaces the one before.
    std::string why;
    RecordFields missing = good_fields();
    missing.erase("expected");
    EXPECT_FALSE(parse_class_record(missing, why));
    EXPECT_EQ(why, "the expected is missing");
    RecordFields twice = good_fields();
    // The fields can hold the same key twice, so emplace adds a second drill beside the first and
    // the parser has to notice it.
    twice.emplace("drill", "trelvin");
    EXPECT_FALSE(parse_class_record(twice, why));
    EXPECT_EQ(why, "the drill is given twice");
    RecordFields extra = good_fields();
    extra.emplace("admin", "1");
    EXPECT_FALSE(parse_class_record(extra, why));
    EXPECT_EQ(why, "no field is named \"admin\"");
}

} // namespace
} // namespace drills
