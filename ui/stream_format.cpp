#include "ui/stream_format.h"

#include <algorithm>
#include <cstring>

#include "ui/errors.h"
#include "ui/text.h"

namespace nuvek {

// ---------------------------------------------------------------------------------------
// TBinaryWriter

TSizedSink::TSizedSink(std::vector<std::uint8_t>& Out, std::size_t Estimate) : FOut(Out) {
  const std::size_t used = FOut.size();
  // Growing by at least doubling keeps repeated writes appended to one vector linear.
  if (FOut.capacity() - used < Estimate) FOut.reserve(std::max(used + Estimate, 2 * FOut.capacity()));
  FCur = FEnd = FOut.data() + used;
}

TSizedSink::~TSizedSink() { FOut.resize(static_cast<std::size_t>(FCur - FOut.data())); }

// The vector's size runs a step ahead of the cursor: only memory about to be written is
// cleared, and memory reserved beyond the stream is never touched.
void TSizedSink::Grow(std::size_t N) {
  constexpr std::size_t kStep = 64 * 1024;
  const std::size_t used = static_cast<std::size_t>(FCur - FOut.data());
  FOut.resize(used + std::max(N, kStep));
  FCur = FOut.data() + used;
  FEnd = FOut.data() + FOut.size();
}

namespace {
// UTF-8 cannot carry an unpaired surrogate; such text keeps its code units.
bool HasLoneSurrogate(std::u16string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (IsLoneSurrogate(s, i)) return true;
  return false;
}
}  // namespace

template <class TSink>
void TBasicBinaryWriter<TSink>::WriteStringValue(std::u16string_view Text) {
  // Plain 7-bit text of a short string (most captions and names): its UTF-8 form is its
  // code units narrowed, so no conversion is needed.
  if (!Text.empty() && Text.size() <= 255 &&
      std::all_of(Text.begin(), Text.end(), [](char16_t c) { return c < 0x80; })) {
    std::uint8_t bytes[257];
    bytes[0] = vaString;
    bytes[1] = static_cast<std::uint8_t>(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) bytes[2 + i] = static_cast<std::uint8_t>(Text[i]);
    WriteBytes(bytes, Text.size() + 2);
    return;
  }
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

template class TBasicBinaryWriter<TVectorSink>;
template class TBasicBinaryWriter<TSizedSink>;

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
