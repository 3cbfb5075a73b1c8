#include "ui/stream_format.h"

#include <cstring>

#include "ui/errors.h"
#include "ui/text.h"

namespace nuvek {

// ---------------------------------------------------------------------------------------
// TBinaryWriter

void TBinaryWriter::WriteBytes(const void* Data, std::size_t Size) {
  const auto* p = static_cast<const std::uint8_t*>(Data);
  FOut.insert(FOut.end(), p, p + Size);
}

void TBinaryWriter::WriteInt16(std::int16_t V) {
  const auto u = static_cast<std::uint16_t>(V);
  WriteByte(static_cast<std::uint8_t>(u));
  WriteByte(static_cast<std::uint8_t>(u >> 8));
}

void TBinaryWriter::WriteInt32(std::int32_t V) {
  const auto u = static_cast<std::uint32_t>(V);
  for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<std::uint8_t>(u >> shift));
}

void TBinaryWriter::WriteShortString(std::string_view Utf8) {
  const std::size_t n = Utf8.size() > 255 ? 255 : Utf8.size();
  WriteByte(static_cast<std::uint8_t>(n));
  WriteBytes(Utf8.data(), n);
}

void TBinaryWriter::WriteIntegerValue(std::int32_t V) {
  if (V >= -128 && V <= 127) {
    WriteByte(vaInt8);
    WriteByte(static_cast<std::uint8_t>(static_cast<std::int8_t>(V)));
  } else if (V >= -32768 && V <= 32767) {
    WriteByte(vaInt16);
    WriteInt16(static_cast<std::int16_t>(V));
  } else {
    WriteByte(vaInt32);
    WriteInt32(V);
  }
}

void TBinaryWriter::WriteIdentValue(std::string_view Name) {
  WriteByte(vaIdent);
  WriteShortString(Name);
}

void TBinaryWriter::WriteSetValue(const std::vector<std::string_view>& Members) {
  WriteByte(vaSet);
  for (std::string_view m : Members) WriteShortString(m);
  WriteByte(0);
}

namespace {
// UTF-8 cannot carry an unpaired surrogate; such text keeps its code units.
bool HasLoneSurrogate(std::u16string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
    else if (s[i] >= 0xD800 && s[i] <= 0xDFFF) return true;
  }
  return false;
}
}  // namespace

void TBinaryWriter::WriteStringValue(std::u16string_view Text) {
  const std::string utf8 = Utf16ToUtf8(Text);
  if (utf8.size() < 2 * Text.size() && !HasLoneSurrogate(Text)) {
    bool sevenBit = true;
    for (unsigned char c : utf8)
      if (c >= 128) sevenBit = false;
    if (!sevenBit) {
      WriteByte(vaUTF8String);
      WriteInt32(static_cast<std::int32_t>(utf8.size()));
    } else if (utf8.size() > 255) {
      WriteByte(vaLString);
      WriteInt32(static_cast<std::int32_t>(utf8.size()));
    } else {
      WriteByte(vaString);
      WriteByte(static_cast<std::uint8_t>(utf8.size()));
    }
    WriteBytes(utf8.data(), utf8.size());
  } else {
    WriteByte(vaWString);
    WriteInt32(static_cast<std::int32_t>(Text.size()));
    for (char16_t c : Text) WriteInt16(static_cast<std::int16_t>(c));
  }
}

// ---------------------------------------------------------------------------------------
// TBinaryReader

void TBinaryReader::ThrowReadError() { throw EReadError(std::string(SReadError)); }
void TBinaryReader::ThrowValueError() { throw EPropertyError(std::string(SInvalidPropertyValue)); }

std::int64_t TBinaryReader::ReadInt64() {
  const auto lo = static_cast<std::uint32_t>(ReadInt32());
  const auto hi = static_cast<std::uint32_t>(ReadInt32());
  return static_cast<std::int64_t>((std::uint64_t{hi} << 32) | lo);
}

void TBinaryReader::ReadSignature() {
  if (Remaining() < kStreamSignature.size() ||
      std::memcmp(ReadBytes(kStreamSignature.size()).data(), kStreamSignature.data(), kStreamSignature.size()) != 0)
    throw EFilerError(std::string(SInvalidStreamFormat));
}

std::u16string TBinaryReader::ReadStringData(TValueType Tag) {
  auto length = [&]() -> std::size_t {
    const std::int32_t n = ReadInt32();
    if (n < 0) throw EReadError(std::string(SReadError));
    return static_cast<std::size_t>(n);
  };
  switch (Tag) {
    case vaString:
    case vaLString: {
      const std::size_t n = Tag == vaString ? ReadByte() : length();
      auto b = ReadBytes(n);
      return std::u16string(b.begin(), b.end());  // single bytes as Latin-1
    }
    case vaWString: {
      const std::size_t n = length();
      if (n > Remaining() / 2) throw EReadError(std::string(SReadError));
      std::u16string out(n, u'\0');
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(ReadInt16());
      return out;
    }
    case vaUTF8String: {
      auto b = ReadBytes(length());
      return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    default: throw EPropertyError(std::string(SInvalidPropertyValue));
  }
}

std::vector<std::string> TBinaryReader::ReadSetData() {
  std::vector<std::string> names;
  for (;;) {
    const std::string_view name = ReadShortString();
    if (name.empty()) return names;
    names.emplace_back(name);
  }
}

bool TBinaryReader::IsIdentTag(TValueType Tag) {
  return Tag == vaIdent || Tag == vaFalse || Tag == vaTrue || Tag == vaNil || Tag == vaNull;
}

std::string_view TBinaryReader::ReadIdentData(TValueType Tag) {
  switch (Tag) {
    case vaIdent: return ReadShortString();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: ThrowValueError();
  }
}

}  // namespace nuvek
