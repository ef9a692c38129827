// bit_cast: the bits of one trivially copyable type as another, at compile
// time too. std::bit_cast is missing from the browser build's library (libc++
// 13); the builtin behind it is in both compilers.
#pragma once

namespace x87 {

template <typename To, typename From>
requires(sizeof(To) == sizeof(From)) constexpr To bit_cast(const From& from) {
    return __builtin_bit_cast(To, from);
}

}  // namespace x87
