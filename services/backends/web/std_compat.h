// Emscripten 3.1.6 ships libc++ 13, which lacks std::bit_cast and the floating-point half of
// <charconv>. The browser build includes this header first in every file; it fills those in
// with the standard's own definitions, so the services compile unchanged.
#pragma once

#include <version>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <charconv>
#include <system_error>
#include <type_traits>

#include "services/backends/web/decimal.h"

_LIBCPP_BEGIN_NAMESPACE_STD

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

// printf's %.*g and %.*e forms (to_chars with chars_format::general or ::scientific), and the
// nearest double to a decimal number, exactly, in whole numbers (decimal.h). No drill writes
// the fixed or the hexadecimal form (invalid_argument here), nor the shortest one that reads
// back, nor reads a float: those two are left out, so that a call of one fails to compile.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    using drills::decimal::Layout;
    if (format != chars_format::general && format != chars_format::scientific)
        return {last, errc::invalid_argument};
    auto [end, error] = drills::decimal::write(
        first, last, value, format == chars_format::general ? Layout::general : Layout::scientific,
        precision);
    return {end, error};
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision)
{
    return to_chars(first, last, double(value), format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    drills::decimal::Read read = drills::decimal::read(first, last);
    if (read.error == errc{}) value = read.value;
    return {read.end, read.error};
}

_LIBCPP_END_NAMESPACE_STD

#endif
