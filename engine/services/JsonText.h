#pragma once
// Writing the little JSON the services store and print: quoted strings and numbers that
// read back as the same double.

#include <string>
#include <string_view>

namespace engine::jsontext {

// "text" with quotes, backslashes and control characters escaped; other bytes as they are.
std::string Quote(std::string_view text);
// The shortest form that reads back exactly; null for NaN and infinities.
std::string Number(double v);

// The same, added to the end of `out` (a buffer kept for its room).
void AppendQuoted(std::string& out, std::string_view text);
void AppendNumber(std::string& out, double v);

}  // namespace engine::jsontext
