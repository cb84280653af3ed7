// printf-style formatting that is always bounded and safe with a pattern
// taken from data: the pattern can only use the arguments actually passed,
// each only as a conversion of its own kind. A conversion with no argument
// left, or whose argument is of another kind, is copied into the result
// unchanged (its argument, if any, still counts as used), and "%n" never
// writes anything. Results longer than the buffer are cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

// One argument as the formatter sees it.
struct FormatArg {
  enum class Kind { None, Integer, Floating, Text, Pointer };
  Kind kind = Kind::None;
  uint64_t integer = 0;  // the value's two's-complement bits, sign-extended
  double floating = 0;
  const char* text = nullptr;
  const void* pointer = nullptr;
};

template <typename T>
FormatArg MakeFormatArg(const T& value) {
  using V = std::decay_t<T>;
  FormatArg arg;
  if constexpr (std::is_enum_v<V>) {
    return MakeFormatArg(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_integral_v<V>) {
    arg.kind = FormatArg::Kind::Integer;
    if constexpr (std::is_signed_v<V>) {
      arg.integer = static_cast<uint64_t>(static_cast<int64_t>(value));
    } else {
      arg.integer = static_cast<uint64_t>(value);
    }
  } else if constexpr (std::is_floating_point_v<V>) {
    arg.kind = FormatArg::Kind::Floating;
    arg.floating = static_cast<double>(value);
  } else if constexpr (std::is_same_v<V, std::string>) {
    arg.kind = FormatArg::Kind::Text;
    arg.text = value.c_str();
  } else if constexpr (std::is_convertible_v<const T&, const char*>) {
    arg.kind = FormatArg::Kind::Text;
    arg.text = value;
  } else if constexpr (std::is_pointer_v<V> || std::is_null_pointer_v<V>) {
    arg.kind = FormatArg::Kind::Pointer;
    arg.pointer = value;
  } else {
    static_assert(std::is_pointer_v<V>, "FormatString takes numbers, texts and pointers");
  }
  return arg;
}

// Formats into out (size bytes, always NUL-terminated when size > 0);
// returns the length written.
size_t FormatArgs(char* out, size_t size, const char* format, std::span<const FormatArg> args);

template <typename... Args>
size_t FormatInto(char* out, size_t size, const char* format, const Args&... args) {
  const FormatArg list[] = {MakeFormatArg(args)..., FormatArg{}};
  return FormatArgs(out, size, format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Formats into the shared 512-byte buffer and returns a copy: at most 511
// characters.
std::string FormatStringArgs(const char* format, std::span<const FormatArg> args);

template <typename... Args>
std::string FormatString(const char* format, const Args&... args) {
  const FormatArg list[] = {MakeFormatArg(args)..., FormatArg{}};
  return FormatStringArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}
