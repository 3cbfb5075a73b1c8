#include "ui/stream_text.h"

#include <charconv>

#include "ui/errors.h"
#include "ui/stream_reader.h"
#include "ui/text.h"

namespace nuvek {

// ---------------------------------------------------------------------------------------
// Binary

namespace {

void ParseRecord(TBinaryReader& In, TStoredRecord& R, int Depth) {
  if (Depth > TReader::kMaxDepth) throw EReadError(std::string(SNestingTooDeep));
  In.ReadRecordPrefix(R.Flags, R.ChildPos);
  R.ClassName = std::string(In.ReadShortString());
  R.Name = std::string(In.ReadShortString());
  while (In.PeekByte() != 0) {
    TStoredProperty& p = R.Properties.emplace_back();
    p.Path = std::string(In.ReadShortString());
    const TValueType tag = In.ReadValueType();
    TStoredValue& v = p.Value;
    v.Tag = tag;
    switch (tag) {
      case vaInt8:
      case vaInt16:
      case vaInt32:
        v.Tag = vaInt32;
        v.Int = In.ReadIntegerData(tag);
        break;
      case vaString:
      case vaLString:
      case vaWString:
      case vaUTF8String:
        v.Tag = vaString;
        v.Text = In.ReadStringData(tag);
        break;
      case vaIdent: v.Ident = std::string(In.ReadShortString()); break;
      case vaFalse:
      case vaTrue: break;
      case vaSet: v.Members = In.ReadSetData(); break;
      default: throw EPropertyError(std::string(SInvalidPropertyValue));
    }
  }
  In.ReadByte();
  while (In.PeekByte() != 0) ParseRecord(In, R.Children.emplace_back(), Depth + 1);
  In.ReadByte();
}

void WriteRecord(TBinaryWriter& Out, const TStoredRecord& R) {
  if (R.Flags) {
    Out.WriteByte(static_cast<std::uint8_t>(0xF0 | R.Flags));
    if (R.Flags & ffChildPos) Out.WriteIntegerValue(R.ChildPos);
  }
  Out.WriteShortString(R.ClassName);
  Out.WriteShortString(R.Name);
  for (const TStoredProperty& p : R.Properties) {
    Out.WriteShortString(p.Path);
    const TStoredValue& v = p.Value;
    switch (v.Tag) {
      case vaInt32: Out.WriteIntegerValue(v.Int); break;
      case vaString: Out.WriteStringValue(v.Text); break;
      case vaIdent: Out.WriteIdentValue(v.Ident); break;
      case vaFalse:
      case vaTrue: Out.WriteBooleanValue(v.Tag == vaTrue); break;
      case vaSet: {
        std::vector<std::string_view> names(v.Members.begin(), v.Members.end());
        Out.WriteSetValue(names);
        break;
      }
      default: break;
    }
  }
  Out.WriteByte(0);
  for (const TStoredRecord& c : R.Children) WriteRecord(Out, c);
  Out.WriteByte(0);
}

}  // namespace

TStoredRecord ParseStream(std::span<const std::uint8_t> Data) {
  TBinaryReader in(Data);
  in.ReadSignature();
  TStoredRecord root;
  ParseRecord(in, root, 0);
  return root;
}

std::vector<std::uint8_t> WriteStream(const TStoredRecord& Root) {
  std::vector<std::uint8_t> out;
  TBinaryWriter w(out);
  w.WriteBytes(kStreamSignature.data(), kStreamSignature.size());
  WriteRecord(w, Root);
  return out;
}

// ---------------------------------------------------------------------------------------
// Text

namespace {

// 'text' with '' for a quote and #N for control characters and lone surrogates.
std::string QuoteString(std::u16string_view s) {
  std::string out;
  bool open = false;
  std::size_t runStart = 0;
  auto flush = [&](std::size_t end) {
    if (end > runStart) {
      if (!open) out += '\'';
      open = true;
      std::string run = Utf16ToUtf8(s.substr(runStart, end - runStart));
      for (char c : run) {
        out += c;
        if (c == '\'') out += '\'';
      }
    }
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] < 32 || IsLoneSurrogate(s, i)) {
      flush(i);
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(static_cast<unsigned>(s[i]));
      runStart = i + 1;
    }
  }
  flush(s.size());
  if (open) out += '\'';
  if (out.empty()) out = "''";
  return out;
}

std::string FormatValue(const TStoredValue& v) {
  switch (v.Tag) {
    case vaInt32: return std::to_string(v.Int);
    case vaString: return QuoteString(v.Text);
    case vaIdent: return v.Ident;
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaSet: {
      std::string out = "[";
      for (std::size_t i = 0; i < v.Members.size(); ++i) out += (i ? ", " : "") + v.Members[i];
      return out + "]";
    }
    default: return {};
  }
}

void FormatRecord(std::string& Out, const TStoredRecord& R, int Depth) {
  const std::string indent(static_cast<std::size_t>(Depth) * 2, ' ');
  const char* keyword = (R.Flags & ffInline) ? "inline " : (R.Flags & ffInherited) ? "inherited " : "object ";
  Out += indent + keyword;
  if (!R.Name.empty()) Out += R.Name + ": ";
  Out += R.ClassName;
  if (R.Flags & ffChildPos) Out += " [" + std::to_string(R.ChildPos) + "]";
  Out += '\n';
  for (const TStoredProperty& p : R.Properties) Out += indent + "  " + p.Path + " = " + FormatValue(p.Value) + '\n';
  for (const TStoredRecord& c : R.Children) FormatRecord(Out, c, Depth + 1);
  Out += indent + "end\n";
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool IsIdent(std::string_view s) { return IsIdentifier(s); }

class TTextParser {
 public:
  explicit TTextParser(std::string_view Text) : FText(Text) {}

  TStoredRecord Parse() {
    std::vector<TStoredRecord*> stack;
    TStoredRecord root;
    bool haveRoot = false, rootClosed = false;
    while (NextLine()) {
      if (FLine.empty()) continue;
      if (rootClosed) Fail("text after the end of the root object");
      if (FLine == "end") {
        if (stack.empty()) Fail("\"end\" without an object");
        stack.pop_back();
        rootClosed = stack.empty();
        continue;
      }
      const std::string_view keyword = FLine.substr(0, FLine.find(' '));
      // A property may be named like a keyword: "inherited = True" is a property line.
      const bool header = (keyword == "object" || keyword == "inherited" || keyword == "inline") &&
                          Trim(FLine.substr(keyword.size())).substr(0, 1) != "=";
      if (header) {
        TStoredRecord* r;
        if (stack.empty()) {
          if (haveRoot) Fail("a second root object");
          haveRoot = true;
          r = &root;
        } else {
          if (stack.size() > static_cast<std::size_t>(TReader::kMaxDepth)) Fail("objects nested too deeply");
          r = &stack.back()->Children.emplace_back();
        }
        ParseHeader(*r, keyword);
        stack.push_back(r);
        continue;
      }
      if (stack.empty()) Fail("a property outside any object");
      ParseProperty(stack.back()->Properties.emplace_back());
    }
    if (!haveRoot) Fail("no object");
    if (!stack.empty()) Fail("missing \"end\"");
    return root;
  }

 private:
  bool NextLine() {
    if (FPos > FText.size()) return false;
    const std::size_t nl = FText.find('\n', FPos);
    const std::size_t end = nl == std::string_view::npos ? FText.size() : nl;
    FLine = Trim(FText.substr(FPos, end - FPos));
    FPos = end + 1;
    ++FLineNo;
    return true;
  }

  [[noreturn]] void Fail(const std::string& What) const {
    throw ETextError("line " + std::to_string(FLineNo) + ": " + What);
  }

  void ParseHeader(TStoredRecord& R, std::string_view Keyword) {
    R.Flags = Keyword == "inline" ? ffInline : Keyword == "inherited" ? ffInherited : 0;
    std::string_view rest = Trim(FLine.substr(Keyword.size()));
    if (!rest.empty() && rest.back() == ']') {
      const std::size_t open = rest.rfind('[');
      if (open == std::string_view::npos) Fail("bad child position");
      R.Flags |= ffChildPos;
      R.ChildPos = static_cast<std::int32_t>(ParseInteger(Trim(rest.substr(open + 1, rest.size() - open - 2))));
      rest = Trim(rest.substr(0, open));
    }
    const std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
      R.Name = std::string(Trim(rest.substr(0, colon)));
      rest = Trim(rest.substr(colon + 1));
    }
    R.ClassName = std::string(rest);
    if (!IsIdent(R.ClassName) || (!R.Name.empty() && R.Name.size() > 255)) Fail("bad object line");
  }

  void ParseProperty(TStoredProperty& P) {
    const std::size_t eq = FLine.find('=');
    if (eq == std::string_view::npos) Fail("expected \"Path = Value\"");
    P.Path = std::string(Trim(FLine.substr(0, eq)));
    if (P.Path.empty() || P.Path.size() > 255) Fail("bad property path");
    const std::string_view value = Trim(FLine.substr(eq + 1));
    TStoredValue& v = P.Value;
    if (value.empty()) Fail("missing value");
    if (value.front() == '\'' || value.front() == '#') {
      v.Tag = vaString;
      v.Text = ParseString(value);
    } else if (value.front() == '[') {
      if (value.back() != ']') Fail("unterminated set");
      v.Tag = vaSet;
      std::string_view inner = Trim(value.substr(1, value.size() - 2));
      while (!inner.empty()) {
        const std::size_t comma = inner.find(',');
        const std::string_view name = Trim(inner.substr(0, comma));
        if (!IsIdent(name)) Fail("bad set member");
        v.Members.emplace_back(name);
        if (comma == std::string_view::npos) break;
        inner = inner.substr(comma + 1);
      }
    } else if (value.front() == '-' || (value.front() >= '0' && value.front() <= '9')) {
      v.Tag = vaInt32;
      v.Int = static_cast<std::int32_t>(ParseInteger(value));
    } else if (value == "True" || value == "False") {
      v.Tag = value == "True" ? vaTrue : vaFalse;
    } else if (IsIdent(value)) {
      v.Tag = vaIdent;
      v.Ident = std::string(value);
    } else {
      Fail("bad value");
    }
  }

  // Signed 32-bit, or unsigned 32-bit (a colour such as 4294967295) taken as its bits.
  std::int64_t ParseInteger(std::string_view s) const {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < INT32_MIN || v > UINT32_MAX)
      Fail("bad integer");
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }

  std::u16string ParseString(std::string_view s) const {
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '\'') {
        std::string run;
        ++i;
        for (;;) {
          if (i >= s.size()) Fail("unterminated string");
          if (s[i] == '\'') {
            if (i + 1 < s.size() && s[i + 1] == '\'') {
              run += '\'';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          run += s[i++];
        }
        out += Utf8ToUtf16(run);
      } else if (s[i] == '#') {
        std::size_t j = ++i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        unsigned code = 0;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + j, code);
        if (ec != std::errc() || end == s.data() + i || code > 0xFFFF) Fail("bad character code");
        out += static_cast<char16_t>(code);
        i = j;
      } else {
        Fail("bad string");
      }
    }
    return out;
  }

  std::string_view FText;
  std::size_t FPos = 0;
  std::string_view FLine;
  int FLineNo = 0;
};

}  // namespace

std::string FormatText(const TStoredRecord& Root) {
  std::string out;
  FormatRecord(out, Root, 0);
  return out;
}

TStoredRecord ParseText(std::string_view Text) { return TTextParser(Text).Parse(); }

}  // namespace nuvek
