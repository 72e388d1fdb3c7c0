// One field of a CSV file as every writer of results files writes it (RFC 4180, UTF-8), and
// safe to open in a spreadsheet: bytes that are not UTF-8 become U+FFFD, a text that a
// spreadsheet would take for a formula gets a leading apostrophe, and a field with a comma, a
// quote or a line break goes in double quotes. Readers drop the apostrophe again
// (services/results/csv.mjs is the same rule for JavaScript).
#pragma once

#include <string>
#include <string_view>

namespace drills {

// The text as valid UTF-8: each byte that starts no valid sequence becomes U+FFFD.
std::string valid_utf8(std::string_view text);

// The text with a leading "'" when it starts with =, +, -, @, a tab or a carriage return (after
// any apostrophes already there) and is no plain number: a spreadsheet shows it as text.
std::string formula_guarded(std::string_view text);

// The field as written: valid UTF-8, guarded, and quoted where RFC 4180 asks.
std::string csv_field(std::string_view text);

} // namespace drills
