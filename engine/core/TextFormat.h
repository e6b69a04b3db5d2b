#pragma once
// The default text forms of numbers and colours the game shows and writes.
// All of them ignore the C locale: the decimal separator is always '.'.

#include <string>
#include <string_view>

namespace engine::text {

// General format with at most 7 significant digits, exponent as E+07 / E-05
// (sign always, two digits at least): 2.5 -> "2.5", 3 -> "3",
// 1/3 -> "0.3333333", 12345678 -> "1.234568E+07", 1e-5 -> "1E-05".
// Digits are correctly rounded from the exact binary value (printf's "%.7G").
// Negative zero keeps its sign ("-0"); NaN -> "NaN"; infinities ->
// "Infinity" / "-Infinity".
std::string FormatFloat(float v);

// The same rules with at most 15 significant digits, the default text form of
// a double.
std::string FormatDouble(double v);

// The same two, added to the end of `out` (a buffer kept for its room).
void AppendFloat(std::string& out, float v);
void AppendDouble(std::string& out, double v);

// Plain decimal digits, a leading '-' when negative.
std::string FormatInt(long long v);

// A line that quotes content as the terminal or a log file may show it: well-formed UTF-8
// passes, while control characters (NUL, escape, newline, C1 controls) and bytes that are
// not UTF-8 become \xNN, one per byte, so nothing a file holds can cut, forge or colour a line.
std::string Printable(std::string_view line);

// Eight upper-case hex digits RRGGBBAA. Each channel is clamped to 0..1 (NaN
// counts as 0), multiplied by 255 and rounded to nearest, halves up
// (0.5 -> 127.5 -> 0x80).
std::string ColorHex(float r, float g, float b, float a);

}  // namespace engine::text
