#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvek {

// Byte-level pieces of the binary component stream (.ui files): the signature, value
// tags, and bounds-checked primitives shared by the component writer and reader and
// by tools that work on streams without building controls.

inline constexpr std::string_view kStreamSignature = "TPF0";

enum TValueType : std::uint8_t {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
  vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
  vaInt64, vaUTF8String, vaDouble
};

// Bits of a record's optional prefix byte (0xF0 | flags).
enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// Appends little-endian stream data to a byte vector.
class TBinaryWriter {
 public:
  explicit TBinaryWriter(std::vector<std::uint8_t>& Out) : FOut(Out) {}

  void WriteByte(std::uint8_t B) { FOut.push_back(B); }
  void WriteBytes(const void* Data, std::size_t Size);
  void WriteInt16(std::int16_t V);
  void WriteInt32(std::int32_t V);
  // Length byte and at most 255 bytes of UTF-8 (longer text is cut).
  void WriteShortString(std::string_view Utf8);

  // Tagged values, in the encodings the writer of this system uses.
  void WriteIntegerValue(std::int32_t V);  // vaInt8 / vaInt16 / vaInt32 by range
  void WriteBooleanValue(bool V) { WriteByte(V ? vaTrue : vaFalse); }
  void WriteIdentValue(std::string_view Name);
  void WriteSetValue(const std::vector<std::string_view>& Members);
  // vaString / vaLString for 7-bit text, vaUTF8String or vaWString by size.
  void WriteStringValue(std::u16string_view Text);

 private:
  std::vector<std::uint8_t>& FOut;
};

// Reads stream data from memory. Every read checks the remaining bytes first and
// raises EReadError ("Stream read error") instead of reading past the end, so no
// length field can make it allocate more than the input holds.
class TBinaryReader {
 public:
  explicit TBinaryReader(std::span<const std::uint8_t> Data) : FData(Data) {}

  std::size_t Position() const { return FPos; }
  std::size_t Remaining() const { return FData.size() - FPos; }
  bool AtEnd() const { return FPos >= FData.size(); }

  // The small reads are inline: a document read makes millions of them.
  std::uint8_t ReadByte() {
    Need(1);
    return FData[FPos++];
  }
  std::uint8_t PeekByte() const {  // raises at the end like ReadByte
    Need(1);
    return FData[FPos];
  }
  std::span<const std::uint8_t> ReadBytes(std::size_t Count) {
    Need(Count);
    auto out = FData.subspan(FPos, Count);
    FPos += Count;
    return out;
  }
  std::int16_t ReadInt16() {
    auto b = ReadBytes(2);
    return static_cast<std::int16_t>(b[0] | (b[1] << 8));
  }
  std::int32_t ReadInt32() {
    auto b = ReadBytes(4);
    const std::uint32_t u = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) |
                            (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
    return static_cast<std::int32_t>(u);
  }
  std::int64_t ReadInt64();
  // Bytes as stored (UTF-8), viewing the input: valid as long as the input is.
  std::string_view ReadShortString() {
    const std::size_t n = ReadByte();
    auto b = ReadBytes(n);
    return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
  }
  TValueType ReadValueType() { return static_cast<TValueType>(ReadByte()); }
  // The four signature bytes; anything else raises "Invalid stream format".
  void ReadSignature();

  // Data of an integer value whose tag was read; other tags raise the value error.
  std::int32_t ReadIntegerData(TValueType Tag) {
    switch (Tag) {
      case vaInt8: return static_cast<std::int8_t>(ReadByte());
      case vaInt16: return ReadInt16();
      case vaInt32: return ReadInt32();
      default: ThrowValueError();
    }
  }
  // Data of a string value (vaString, vaLString, vaWString, vaUTF8String). Single-byte
  // strings are taken as Latin-1.
  std::u16string ReadStringData(TValueType Tag);
  // Member names of a vaSet value whose tag was read, up to the empty name.
  std::vector<std::string> ReadSetData();
  // The same without collecting them: Each(name) per member.
  template <class F>
  void ReadSetMembers(F&& Each) {
    for (std::string_view name = ReadShortString(); !name.empty(); name = ReadShortString()) Each(name);
  }
  // The identifier of vaIdent (viewing the input), or "False", "True", "nil", "Null"
  // for those tags.
  std::string_view ReadIdentData(TValueType Tag);
  static bool IsIdentTag(TValueType Tag);

 private:
  void Need(std::size_t Count) const {
    if (Count > Remaining()) ThrowReadError();
  }
  [[noreturn]] static void ThrowReadError();
  [[noreturn]] static void ThrowValueError();

  std::span<const std::uint8_t> FData;
  std::size_t FPos = 0;
};

}  // namespace nuvek
