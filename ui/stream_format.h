#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Where a binary writer puts its bytes. TVectorSink appends to a byte vector as it
// goes, so the vector holds every byte written at any time.
class TVectorSink {
 public:
  explicit TVectorSink(std::vector<std::uint8_t>& Out) : FOut(Out) {}
  void Put(std::uint8_t B) { FOut.push_back(B); }
  void Append(const std::uint8_t* P, std::size_t N) { FOut.insert(FOut.end(), P, P + N); }
  void AppendPadded(const std::uint8_t* P, std::size_t N) { Append(P, N); }
  std::uint8_t* Claim(std::size_t N) {
    FOut.resize(FOut.size() + N);
    return FOut.data() + FOut.size() - N;
  }

 private:
  std::vector<std::uint8_t>& FOut;
};

// Writes a large stream into a vector through a cursor: room is reserved from an
// estimate (the vector still grows geometrically past it), the vector's size runs
// ahead of the cursor and is cut to the bytes written when the sink goes away. Far
// cheaper per byte than appending, but the vector holds the stream only once the sink
// is gone.
class TSizedSink {
 public:
  TSizedSink(std::vector<std::uint8_t>& Out, std::size_t Estimate);
  ~TSizedSink();
  TSizedSink(const TSizedSink&) = delete;
  TSizedSink& operator=(const TSizedSink&) = delete;

  void Put(std::uint8_t B) {
    if (FCur == FEnd) Grow(1);
    *FCur++ = B;
  }
  void Append(const std::uint8_t* P, std::size_t N) {
    if (static_cast<std::size_t>(FEnd - FCur) < N) Grow(N);
    if (N) std::memcpy(FCur, P, N);
    FCur += N;
  }
  // The same for N bytes at P that are followed by at least kPadding - N readable
  // bytes: short runs go as one fixed-size copy, which needs no call. The bytes copied
  // beyond N lie in room not yet written and are overwritten by what follows.
  static constexpr std::size_t kPadding = 32;
  void AppendPadded(const std::uint8_t* P, std::size_t N) {
    if (N <= kPadding && static_cast<std::size_t>(FEnd - FCur) >= kPadding) {
      std::memcpy(FCur, P, kPadding);
      FCur += N;
    } else {
      Append(P, N);
    }
  }
  // The next N bytes, for the caller to fill.
  std::uint8_t* Claim(std::size_t N) {
    std::uint8_t* at = Reserve(N);
    FCur += N;
    return at;
  }
  // Room for at least N bytes at the cursor, which the caller fills through the returned
  // pointer without further checks and then hands back, moved past what it wrote, with
  // Commit before the sink is used again.
  std::uint8_t* Reserve(std::size_t N) {
    if (static_cast<std::size_t>(FEnd - FCur) < N) Grow(N);
    return FCur;
  }
  void Commit(std::uint8_t* Cursor) { FCur = Cursor; }

 private:
  void Grow(std::size_t N);

  std::vector<std::uint8_t>& FOut;
  std::uint8_t* FCur = nullptr;
  std::uint8_t* FEnd = nullptr;
};

// Little-endian stream data, in the encodings the writer of this system uses.
template <class TSink>
class TBasicBinaryWriter {
 public:
  template <class... TArgs>
  explicit TBasicBinaryWriter(std::vector<std::uint8_t>& Out, TArgs... Args) : FOut(Out, Args...) {}

  void WriteByte(std::uint8_t B) { FOut.Put(B); }
  void WriteBytes(const void* Data, std::size_t Size) { FOut.Append(static_cast<const std::uint8_t*>(Data), Size); }
  // Size bytes at Data followed by readable padding up to TSizedSink::kPadding in all.
  void WritePaddedBytes(const void* Data, std::size_t Size) {
    FOut.AppendPadded(static_cast<const std::uint8_t*>(Data), Size);
  }
  // The next Size bytes of the stream, for the caller to fill at once.
  std::uint8_t* Claim(std::size_t Size) { return FOut.Claim(Size); }
  TSink& Sink() { return FOut; }
  void WriteInt16(std::int16_t V) {
    const auto u = static_cast<std::uint16_t>(V);
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
    WriteBytes(b, 2);
  }
  void WriteInt32(std::int32_t V) {
    const auto u = static_cast<std::uint32_t>(V);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    WriteBytes(b, 4);
  }
  // Length byte and at most 255 bytes of UTF-8 (longer text is cut).
  void WriteShortString(std::string_view Utf8) {
    const std::size_t n = Utf8.size() > 255 ? 255 : Utf8.size();
    WriteByte(static_cast<std::uint8_t>(n));
    WriteBytes(Utf8.data(), n);
  }

  // Tagged values.
  void WriteIntegerValue(std::int32_t V) {  // vaInt8 / vaInt16 / vaInt32 by range
    const auto u = static_cast<std::uint32_t>(V);
    std::uint8_t b[5] = {vaInt32, static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                         static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    if (V >= -128 && V <= 127) {
      b[0] = vaInt8;
      WriteBytes(b, 2);
    } else if (V >= -32768 && V <= 32767) {
      b[0] = vaInt16;
      WriteBytes(b, 3);
    } else {
      WriteBytes(b, 5);
    }
  }
  void WriteBooleanValue(bool V) { WriteByte(V ? vaTrue : vaFalse); }
  void WriteIdentValue(std::string_view Name) {
    WriteByte(vaIdent);
    WriteShortString(Name);
  }
  void WriteSetValue(const std::vector<std::string_view>& Members) {
    WriteByte(vaSet);
    for (std::string_view m : Members) WriteShortString(m);
    WriteByte(0);
  }
  // vaString / vaLString for 7-bit text, vaUTF8String or vaWString by size.
  void WriteStringValue(std::u16string_view Text);

 private:
  TSink FOut;
};

extern template class TBasicBinaryWriter<TVectorSink>;
extern template class TBasicBinaryWriter<TSizedSink>;

// Appends to a byte vector as it writes.
using TBinaryWriter = TBasicBinaryWriter<TVectorSink>;

// Reads stream data from memory. Every read checks the remaining bytes first and
// raises EReadError ("Stream read error") instead of reading past the end, so no
// length field can make it allocate more than the input holds.
class TBinaryReader {
 public:
  explicit TBinaryReader(std::span<const std::uint8_t> Data)
      : FBegin(Data.data()), FCur(Data.data()), FEnd(Data.data() + Data.size()) {}

  std::size_t Position() const { return static_cast<std::size_t>(FCur - FBegin); }
  // The unread bytes, for callers that check Remaining() once for several reads and
  // then step over what they read with Advance (at most Remaining() bytes).
  const std::uint8_t* Cursor() const { return FCur; }
  void Advance(std::size_t Count) { FCur += Count; }
  std::size_t Remaining() const { return static_cast<std::size_t>(FEnd - FCur); }
  bool AtEnd() const { return FCur >= FEnd; }

  // The small reads are inline: a document read makes millions of them.
  std::uint8_t ReadByte() {
    Need(1);
    return *FCur++;
  }
  std::uint8_t PeekByte() const {  // raises at the end like ReadByte
    Need(1);
    return *FCur;
  }
  std::span<const std::uint8_t> ReadBytes(std::size_t Count) {
    Need(Count);
    const std::span<const std::uint8_t> out(FCur, Count);
    FCur += Count;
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
  // The optional prefix of a record: its TFilerFlag bits and child position, both 0
  // when the record has none.
  void ReadRecordPrefix(std::uint8_t& Flags, std::int32_t& ChildPos) {
    Flags = 0;
    ChildPos = 0;
    if ((PeekByte() & 0xF0) != 0xF0) return;
    Flags = ReadByte() & 0x0F;
    if (Flags & ffChildPos) ChildPos = ReadIntegerData(ReadValueType());
  }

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

  // A cursor over the input: a document read makes millions of small reads.
  const std::uint8_t* FBegin;
  const std::uint8_t* FCur;
  const std::uint8_t* FEnd;
};

}  // namespace nuvek
