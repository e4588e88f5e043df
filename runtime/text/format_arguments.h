#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tav {

// One argument of a pattern that is known only at run time, such as a text read from a file.
using TFormatArgument = std::variant<int64_t, double, std::string>;

// Formats the pattern with the arguments, each placeholder
// "%" [index ":"] ["-"] [width] ["." precision] type taking the next argument (or the one of
// its index, counted from 0, and those after it): "d" a decimal integer with at least precision
// digits, "u" the same unsigned, "x" upper-case hexadecimal, "s" a text cut to precision
// characters, "f" a real with precision decimals (2 when not given), "e" scientific with
// precision digits (15), "g" the shorter of both with precision digits (15); width pads with
// blanks before, or after with "-"; "%%" is a percent sign. A placeholder of another form, one
// without its argument or with an argument of another kind, and a width or precision above
// 4096 raise "Format '<pattern>' invalid or incompatible with argument"; an argument is never
// read unless it is there and of the kind its placeholder takes.
std::string FormatWithArguments(const std::string& pattern,
                                const std::vector<TFormatArgument>& arguments);

}  // namespace tav
