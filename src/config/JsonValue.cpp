#include "config/JsonValue.h"

#include <cstdio>

#include "platform/Utf8.h"

namespace config {

namespace {

constexpr int MaxDepth = 32;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  JsonValue Document() {
    JsonValue value = Value(0);
    SkipBlanks();
    if (pos_ < text_.size()) Fail("text after the end of the JSON value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < pos_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    throw JsonSyntaxError(line, column, pos_ >= text_.size() ? what + " (the text ends early)" : what);
  }

  void SkipBlanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  bool Take(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void Expect(char c, const char* what) {
    if (!Take(c)) Fail(std::string("expected ") + what);
  }

  bool TakeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  JsonValue Value(int depth) {
    if (depth > MaxDepth) Fail("nested too deep");
    SkipBlanks();
    if (pos_ >= text_.size()) Fail("expected a value");
    JsonValue v;
    const char c = text_[pos_];
    if (c == '{') {
      v.Type = JsonValue::Kind::Object;
      ReadObject(v, depth);
    } else if (c == '[') {
      v.Type = JsonValue::Kind::Array;
      ReadArray(v, depth);
    } else if (c == '"') {
      v.Type = JsonValue::Kind::String;
      v.Text = String();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.Type = JsonValue::Kind::Number;
      v.Text = Number();
    } else if (TakeWord("true") || TakeWord("false")) {
      v.Type = JsonValue::Kind::Bool;
      v.Boolean = c == 't';
    } else if (TakeWord("null")) {
      v.Type = JsonValue::Kind::Null;
    } else if (TakeWord("NaN") || TakeWord("Infinity")) {
      Fail("not a finite number (JSON has no NaN or infinity)");
    } else {
      Fail("expected a value");
    }
    return v;
  }

  void ReadObject(JsonValue& v, int depth) {
    ++pos_;
    if (Take('}')) return;
    do {
      SkipBlanks();
      if (pos_ >= text_.size() || text_[pos_] != '"') Fail("expected a key in quotes");
      std::string key = String();
      for (const auto& member : v.Members)
        if (member.first == key) Fail("the key \"" + key + "\" twice");
      Expect(':', "':' after the key");
      v.Members.emplace_back(std::move(key), Value(depth + 1));
    } while (Take(','));
    Expect('}', "',' or '}'");
  }

  void ReadArray(JsonValue& v, int depth) {
    ++pos_;
    if (Take(']')) return;
    do v.Items.push_back(Value(depth + 1));
    while (Take(','));
    Expect(']', "',' or ']'");
  }

  bool Digits() {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool TakeChar(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  std::string Number() {
    const size_t start = pos_;
    TakeChar('-');
    if (TakeWord("Infinity")) Fail("not a finite number (JSON has no NaN or infinity)");
    if (TakeChar('0')) {
      if (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') Fail("a number with a leading zero");
    } else if (!Digits()) {
      Fail("expected digits");
    }
    if (TakeChar('.') && !Digits()) Fail("expected digits after the decimal point");
    if (TakeChar('e') || TakeChar('E')) {
      if (!TakeChar('+')) TakeChar('-');
      if (!Digits()) Fail("expected digits in the exponent");
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  uint32_t Hex4() {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i, ++pos_) {
      if (pos_ >= text_.size()) Fail("a \\u escape cut short");
      const char h = text_[pos_];
      const int digit = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
      if (digit < 0) Fail("a \\u escape needs four hexadecimal digits");
      code = code * 16 + uint32_t(digit);
    }
    return code;
  }

  char32_t Escaped() {
    if (pos_ >= text_.size()) Fail("a string that does not end");
    const char c = text_[pos_++];
    switch (c) {
      case '"':
        return U'"';
      case '\\':
        return U'\\';
      case '/':
        return U'/';
      case 'b':
        return U'\b';
      case 'f':
        return U'\f';
      case 'n':
        return U'\n';
      case 'r':
        return U'\r';
      case 't':
        return U'\t';
      case 'u':
        break;
      default:
        --pos_;
        Fail("an unknown escape in a string");
    }
    const uint32_t high = Hex4();
    if (high < 0xD800 || high > 0xDFFF) return char32_t(high);
    if (high > 0xDBFF || !TakeWord("\\u")) Fail("a lone UTF-16 surrogate in a string");
    const uint32_t low = Hex4();
    if (low < 0xDC00 || low > 0xDFFF) Fail("a lone UTF-16 surrogate in a string");
    return char32_t(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
  }

  std::string String() {
    ++pos_;
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) Fail("a string that does not end");
      const auto byte = static_cast<unsigned char>(text_[pos_]);
      if (byte == '"') {
        ++pos_;
        return out;
      }
      if (byte < 0x20) Fail("a control character in a string (write it as an escape)");
      if (byte == '\\') {
        ++pos_;
        platform::AppendUtf8(out, Escaped());
        continue;
      }
      const size_t at = pos_;
      const char32_t c = platform::NextUtf8(text_, pos_);
      if (c == platform::kReplacementCharacter && text_.substr(at, 3) != "\xEF\xBF\xBD") {
        pos_ = at;
        Fail("a string that is not UTF-8");
      }
      out.append(text_.substr(at, pos_ - at));
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

JsonSyntaxError::JsonSyntaxError(int line, int column, const std::string& what)
    : std::runtime_error(what), Line(line), Column(column) {}

JsonValue ParseJson(std::string_view text) { return Reader(text).Document(); }

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace config
