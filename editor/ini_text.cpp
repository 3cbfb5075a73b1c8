#include "editor/ini_text.h"

#include <stdexcept>

namespace nuvek {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

std::string_view Trimmed(std::string_view AText) {
  while (!AText.empty() && IsBlank(AText.front())) AText.remove_prefix(1);
  while (!AText.empty() && IsBlank(AText.back())) AText.remove_suffix(1);
  return AText;
}

bool HasLineBreak(std::string_view AText) { return AText.find_first_of("\r\n") != std::string_view::npos; }

// The text between the quotes (the opening one already taken); an unclosed quote runs to
// the end of the line. What follows the closing quote is ignored.
std::string Unquoted(std::string_view AText) {
  std::string out;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '"') break;
    if (c != '\\' || i + 1 == AText.size()) {
      out += c;
      continue;
    }
    switch (const char next = AText[++i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: out += next; break;  // \\ and \" and anything else stand for themselves
    }
  }
  return out;
}

std::string Quoted(std::string_view AValue) {
  std::string out = "\"";
  for (const char c : AValue) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c; break;
    }
  }
  return out + '"';
}

// A value read back unquoted exactly as it stands.
bool StandsBare(std::string_view AValue) {
  return Trimmed(AValue).size() == AValue.size() && !HasLineBreak(AValue) &&
         (AValue.empty() || AValue.front() != '"');
}

bool IsCommentStart(char C) { return C == ';' || C == '#'; }

}  // namespace

TIniDocument ParseIni(std::string_view AText) {
  if (AText.starts_with(kByteOrderMark)) AText.remove_prefix(kByteOrderMark.size());
  TIniDocument document(1);
  while (!AText.empty()) {
    const std::size_t end = AText.find('\n');
    std::string_view line = AText.substr(0, end);
    AText.remove_prefix(end == std::string_view::npos ? AText.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trimmed(line);
    if (line.empty() || IsCommentStart(line.front())) continue;
    if (line.front() == '[') {
      // Up to the last bracket, so names may hold brackets; a header without one is skipped.
      const std::size_t close = line.rfind(']');
      if (close != 0 && close != std::string_view::npos)
        document.push_back(TIniSection{std::string(Trimmed(line.substr(1, close - 1))), {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, equals));
    if (key.empty()) continue;
    const std::string_view value = Trimmed(line.substr(equals + 1));
    document.back().Keys.emplace_back(std::string(key),
                                      value.starts_with('"') ? Unquoted(value.substr(1)) : std::string(value));
  }
  return document;
}

std::string FormatIni(const TIniDocument& ADocument) {
  std::string out;
  for (std::size_t s = 0; s < ADocument.size(); ++s) {
    const TIniSection& section = ADocument[s];
    // The nameless first section has no header; a later one of any name has its own.
    if (s > 0) {
      if (section.Name.find('\n') != std::string::npos || Trimmed(section.Name).size() != section.Name.size())
        throw std::runtime_error("The configuration cannot hold the section name \"" + section.Name + "\"");
      out += '[' + section.Name + "]\n";
    }
    for (const auto& [key, value] : section.Keys) {
      const bool holdable = !key.empty() && Trimmed(key).size() == key.size() && key.find('\n') == std::string::npos &&
                            key.find('=') == std::string::npos && !IsCommentStart(key.front()) &&
                            key.front() != '[';
      if (!holdable) throw std::runtime_error("The configuration cannot hold the key name \"" + key + "\"");
      out += key + '=' + (StandsBare(value) ? value : Quoted(value)) + '\n';
    }
  }
  // A first key that itself starts like a byte-order mark keeps it behind one.
  if (out.starts_with(kByteOrderMark)) out.insert(0, kByteOrderMark);
  return out;
}

}  // namespace nuvek
