#pragma once
// Floating-point numbers to text and back, exactly as std::to_chars and std::from_chars
// do, for standard libraries that lack their floating-point forms (libc++ 13, the browser
// build's). Every form ignores the C locale: the decimal separator is always '.'. Beside
// the JSON reader, the lowest of its users.

#include <charconv>

namespace engine::text {

// The shortest text that reads back as exactly `v`: std::to_chars(first, last, v). Fixed
// ("0.1", "100") or scientific ("1e+22", "5e-324"), whichever is shorter, fixed on a tie.
std::to_chars_result WriteShortest(char* first, char* last, double v);

// printf's "%.{precision}g": std::to_chars(first, last, v, std::chars_format::general,
// precision). Digits correctly rounded from the exact binary value.
std::to_chars_result WriteGeneral(char* first, char* last, double v, int precision);

// std::from_chars(first, last, out) for the general format: an optional '-', digits with
// an optional '.' and exponent, or inf / infinity / nan / nan(chars), case-insensitive;
// no leading space, '+' or hex. Correctly rounded. A number beyond the type's range
// (overflow, or underflow to zero) is result_out_of_range and leaves `out` as it was.
std::from_chars_result ReadFloat(const char* first, const char* last, double& out);

}  // namespace engine::text
