// Emscripten 3.1.6 ships libc++ 13, which lacks std::bit_cast and the floating-point half of
// <charconv>. The browser build includes this header first in every file; it fills those in
// with the standard's own definitions (to_chars with a precision is printf's %.*g, %.*f or
// %.*e; from_chars reads the C locale's decimal form), so the services compile unchanged.
#pragma once

#include <version>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

_LIBCPP_BEGIN_NAMESPACE_STD

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

namespace compat_detail {

inline to_chars_result print(char* first, char* last, const char* format, int precision, double value)
{
    char buffer[512];
    int length = std::snprintf(buffer, sizeof buffer, format, precision, value);
    if (length < 0 || length >= int(sizeof buffer) || length > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, buffer, std::size_t(length));
    return {first + length, errc{}};
}

inline const char* conversion(chars_format format)
{
    switch (format) {
    case chars_format::fixed: return "%.*f";
    case chars_format::scientific: return "%.*e";
    case chars_format::hex: return "%.*a";
    default: return "%.*g";
    }
}

// The shortest %g form that reads back as the same value.
template <class Float>
to_chars_result shortest(char* first, char* last, Float value)
{
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(value));
        if (Float(std::strtod(buffer, nullptr)) == value) break;
    }
    std::size_t length = std::strlen(buffer);
    if (std::ptrdiff_t(length) > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, length);
    return {first + length, errc{}};
}

template <class Float>
from_chars_result read(const char* first, const char* last, Float& value)
{
    std::string text(first, last);
    if (text.empty() || text[0] == ' ' || text[0] == '+') return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    double read_value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = Float(read_value);
    return {stop, errc{}};
}

} // namespace compat_detail

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision)
{
    return compat_detail::print(first, last, compat_detail::conversion(format), precision, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    return compat_detail::print(first, last, compat_detail::conversion(format), precision, value);
}
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return compat_detail::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value)
{
    return compat_detail::shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    return compat_detail::read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value)
{
    return compat_detail::read(first, last, value);
}

_LIBCPP_END_NAMESPACE_STD

#endif
