// Included ahead of every browser-build source: Emscripten's libc++ 14 has <ranges> but not yet the
// range forms of the few algorithms the game calls, so they are given here over iterator pairs; nor
// std::bit_cast, given here over memcpy.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {
template <class R, class T>
auto find(R&& r, const T& value) {
    return std::find(std::begin(r), std::end(r), value);
}
template <class R, class P>
auto find_if(R&& r, P pred) {
    return std::find_if(std::begin(r), std::end(r), pred);
}
template <class R, class P>
bool any_of(R&& r, P pred) {
    return std::any_of(std::begin(r), std::end(r), pred);
}
}  // namespace std::ranges
#endif

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}
}  // namespace std
#endif
