// The bounded formatter: the pattern is parsed here, and each conversion is
// handed to the C library alone, with exactly the one value it asks for.
#include "game/shell/format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Bounds FormatStringArgs: at most 511 characters and the terminator, anything longer being cut.
constexpr size_t kFormatBufferSize = 512;
char gFormatBuffer[kFormatBufferSize];

// Widths and precisions past this change nothing a 512-byte result can
// show, and keep the C library from failing on absurd ones.
constexpr long kMaxFieldSize = 1024;

// Appends to a caller's buffer and cuts what does not fit. While size_ is not 0, length_ stays at
// most size_ - 1 and out_[length_] is the terminator, so the text is complete after each call.
// With size_ 0 nothing is written.
class BoundedText {
 public:
  BoundedText(char* out, size_t size) : out_(out), size_(size) {
    if (size_) out_[0] = '\0';
  }
  void put(const char* text, size_t length) {
    if (!size_) return;
    size_t room = size_ - 1 - length_;
    if (length > room) length = room;
    std::memcpy(out_ + length_, text, length);
    length_ += length;
    out_[length_] = '\0';
  }
  template <typename Value>
  void convert(const std::string& pattern, Value value) {
    if (!size_) return;
    // snprintf gets the room including the terminator but returns the length it wanted. With size_
    // 8 and length_ 5, a 10-character result stores 2 characters, and the minimum below moves
    // length_ to 7, not 15.
    int written = std::snprintf(out_ + length_, size_ - length_, pattern.c_str(), value);
    if (written < 0) {
      // A failed conversion may leave partial output, so the text is ended again where it stood.
      out_[length_] = '\0';
      return;
    }
    length_ += std::min(static_cast<size_t>(written), size_ - 1 - length_);
  }
  size_t length() const { return length_; }

 private:
  char* out_;
  size_t size_;
  size_t length_ = 0;
};

// The length modifiers as parsed. They choose how an integer argument is narrowed and are not
// passed on to the C library.
enum class Length { None, Char, Short, Long, LongLong, Size, Max, Diff, LongDouble };

// Hands out the arguments in order, one for each star and one for each conversion. It only views
// the caller's array, which must outlive it.
class Conversions {
 public:
  explicit Conversions(std::span<const FormatArg> args) : args_(args) {}
  // The next argument, or null when none is left; it counts as used.
  const FormatArg* next() { return used_ < args_.size() ? &args_[used_++] : nullptr; }

 private:
  std::span<const FormatArg> args_;
  size_t used_ = 0;
};

long parseNumber(const char*& p) {
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    // Digits past the limit are skipped but not added, so a long run cannot overflow: "99999"
    // stops growing at 9999 and comes back as 1024.
    if (value <= kMaxFieldSize) value = value * 10 + (*p - '0');
    ++p;
  }
  return std::min(value, kMaxFieldSize);
}

// A width or precision given as "*": an integer argument.
bool starValue(Conversions& args, long& value) {
  const FormatArg* arg = args.next();
  if (!arg || arg->kind != FormatArg::Kind::Integer) return false;
  // Read as an int, as printf does for a star. A negative width stays negative, and its minus sign
  // then works as the left-align flag in the pattern.
  long number = static_cast<int>(arg->integer);
  value = std::clamp(number, -kMaxFieldSize, kMaxFieldSize);
  return true;
}

Length parseLength(const char*& p) {
  switch (*p) {
    case 'h':
      ++p;
      if (*p == 'h') {
        ++p;
        return Length::Char;
      }
      return Length::Short;
    case 'l':
      ++p;
      if (*p == 'l') {
        ++p;
        return Length::LongLong;
      }
      return Length::Long;
    case 'q':
      ++p;
      return Length::LongLong;
    case 'L':
      ++p;
      return Length::LongDouble;
    case 'j':
      ++p;
      return Length::Max;
    case 'z':
    case 'Z':
      ++p;
      return Length::Size;
    case 't':
      ++p;
      return Length::Diff;
    default:
      return Length::None;
  }
}

// The value an integer conversion prints: the argument taken as the type
// the length modifier names, as the C library would read it.
long long signedValue(uint64_t bits, Length length) {
  switch (length) {
    case Length::Char:
      return static_cast<signed char>(bits);
    case Length::Short:
      return static_cast<short>(bits);
    case Length::None:
      // Without a modifier only the low 32 bits count. The narrowed value is widened again because
      // convertOne always prints with "ll".
      return static_cast<int>(bits);
    default:
      return static_cast<long long>(bits);
  }
}

unsigned long long unsignedValue(uint64_t bits, Length length) {
  switch (length) {
    case Length::Char:
      return static_cast<unsigned char>(bits);
    case Length::Short:
      return static_cast<unsigned short>(bits);
    case Length::None:
      // Narrowing first matters for negative arguments: -1 prints as 4294967295 under "%u", not as
      // the 64-bit 18446744073709551615.
      return static_cast<unsigned>(bits);
    default:
      return bits;
  }
}

// Formats one conversion; false when its argument is missing or of another
// kind, so that the caller copies the conversion unchanged.
bool convertOne(BoundedText& text, std::string pattern, char conversion, Length length, const FormatArg* arg) {
  if (!arg) return false;
  using Kind = FormatArg::Kind;
  switch (conversion) {
    case 'd':
    case 'i':
      if (arg->kind != Kind::Integer || length == Length::LongDouble) return false;
      // The pattern holds only flags, width and precision. The length added here must match the
      // long long passed with it.
      text.convert(pattern + "lld", signedValue(arg->integer, length));
      return true;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      if (arg->kind != Kind::Integer || length == Length::LongDouble) return false;
      text.convert(pattern + "ll" + conversion, unsignedValue(arg->integer, length));
      return true;
    case 'c':
      if (arg->kind != Kind::Integer || length != Length::None) return false;
      text.convert(pattern + "c", static_cast<int>(static_cast<unsigned char>(arg->integer)));
      return true;
    case 's':
      if (arg->kind != Kind::Text || length != Length::None) return false;
      text.convert(pattern + "s", arg->text ? arg->text : "(null)");
      return true;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
      double value;
      if (arg->kind == Kind::Floating) {
        value = arg->floating;
      } else if (arg->kind == Kind::Integer) {
        // An integer is accepted for a floating conversion; going through int64_t first keeps the
        // sign of a negative one.
        value = static_cast<double>(static_cast<int64_t>(arg->integer));
      } else {
        return false;
      }
      text.convert(pattern + conversion, value);
      return true;
    }
    case 'p':
      if (arg->kind == Kind::Pointer) {
        text.convert(pattern + "p", arg->pointer);
      } else if (arg->kind == Kind::Text) {
        text.convert(pattern + "p", static_cast<const void*>(arg->text));
      } else {
        return false;
      }
      return true;
    default:
      return false;
  }
}

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// strchr also finds the terminator, so '\0' is ruled out first. 'n' is listed so that it uses up
// its argument, though FormatArgs only copies it as written.
bool isConversion(char c) { return c != '\0' && std::strchr("diouxXcsfFeEgGaApn", c) != nullptr; }
}  // namespace

// Copies plain text in runs and rebuilds each conversion as a small pattern for convertOne.
// Returns the length stored, not the length wanted as snprintf does. A null format gives an empty
// text.
size_t FormatArgs(char* out, size_t size, const char* format, std::span<const FormatArg> argList) {
  BoundedText text(out, size);
  if (!format) return 0;
  Conversions args(argList);
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      const char* end = std::strchr(p, '%');
      size_t run = end ? static_cast<size_t>(end - p) : std::strlen(p);
      text.put(p, run);
      p += run;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      text.put("%", 1);
      ++p;
      continue;
    }
    std::string pattern = "%";
    bool usable = true;
    while (isFlag(*p)) pattern += *p++;
    long width = 0;
    if (*p == '*') {
      ++p;
      // starValue stands first so that the argument is taken in any case. On failure the
      // conversion is later copied as written.
      usable = starValue(args, width) && usable;
      pattern += std::to_string(width);
    } else if (*p >= '0' && *p <= '9') {
      pattern += std::to_string(parseNumber(p));
    }
    if (*p == '.') {
      ++p;
      long precision = 0;
      if (*p == '*') {
        ++p;
        usable = starValue(args, precision) && usable;
      } else {
        // A dot without digits gives precision 0, as in printf.
        precision = parseNumber(p);
      }
      // A negative precision counts as none, as in printf.
      if (precision >= 0) pattern += "." + std::to_string(precision);
    }
    Length length = parseLength(p);
    char conversion = *p;
    if (!isConversion(conversion)) {
      // Not a conversion: the text stands as written and takes no argument.
      text.put(start, static_cast<size_t>(p - start));
      // p stays on the character that ended the attempt, so the loop reads it afresh: a '%' there
      // starts a new conversion and the terminator ends the loop.
      continue;
    }
    ++p;
    // Taken before the checks, so a rejected conversion still uses its argument and later ones
    // stay aligned: "%d %s" with the texts "a" and "b" gives "%d b".
    const FormatArg* arg = args.next();
    if (conversion == 'n' || !usable || !convertOne(text, pattern, conversion, length, arg)) {
      text.put(start, static_cast<size_t>(p - start));
    }
  }
  return text.length();
}

std::string FormatStringArgs(const char* format, std::span<const FormatArg> args) {
  size_t length = FormatArgs(gFormatBuffer, sizeof gFormatBuffer, format, args);
  // Built from the length, not the terminator, so a zero character printed by "%c" does not end
  // the string early. The copy leaves the shared buffer free for the next call.
  return std::string(gFormatBuffer, length);
}
