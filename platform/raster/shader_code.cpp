#include "platform/raster/shader_code.h"

#include <atomic>
#include <cstring>

namespace nuvek::shader {

namespace {

class Reader {
 public:
  Reader(const std::uint32_t* words, std::size_t count) : FWords(words), FCount(count) {}
  bool AtEnd() const { return FPos >= FCount; }
  bool Next(std::uint32_t& w) {
    if (FPos >= FCount) return false;
    w = FWords[FPos++];
    return true;
  }

 private:
  const std::uint32_t* FWords;
  std::size_t FCount;
  std::size_t FPos = 0;
};

int RegisterLimit(RegFile file, const Program& p) {
  switch (file) {
    case RegFile::Temp: return kMaxTemps;
    case RegFile::Input: return static_cast<int>(p.inputs.size());
    case RegFile::Output: return static_cast<int>(p.outputs.size());
    case RegFile::Literal: return 1;
    case RegFile::Constant: return kMaxConstantSlots;
  }
  return 0;
}

bool ReadSrc(Reader& r, const Program& p, Src& src) {
  std::uint32_t w;
  if (!r.Next(w)) return false;
  const auto file = static_cast<RegFile>(w & 0xf);
  if (file != RegFile::Temp && file != RegFile::Input && file != RegFile::Literal && file != RegFile::Constant)
    return false;
  src.file = file;
  src.index = static_cast<std::uint8_t>((w >> 4) & 0xff);
  if (src.index >= RegisterLimit(file, p)) return false;
  for (int c = 0; c < 4; ++c) src.swizzle[c] = static_cast<std::uint8_t>((w >> (12 + 2 * c)) & 3);
  if (file == RegFile::Literal) {
    for (float& v : src.literal.v) {
      std::uint32_t bits;
      if (!r.Next(bits)) return false;
      std::memcpy(&v, &bits, 4);
    }
  } else if (file == RegFile::Constant) {
    if (!r.Next(src.constantRegister) || src.constantRegister > 4095) return false;
  }
  return true;
}

bool ReadDst(Reader& r, const Program& p, Instruction& in) {
  std::uint32_t w;
  if (!r.Next(w)) return false;
  const auto file = static_cast<RegFile>(w & 0xf);
  if (file != RegFile::Temp && file != RegFile::Output) return false;
  in.dstFile = file;
  in.dstIndex = static_cast<std::uint8_t>((w >> 4) & 0xff);
  in.mask = static_cast<std::uint8_t>((w >> 20) & 0xf);
  return in.dstIndex < RegisterLimit(file, p) && in.mask != 0;
}

// --- recognition -----------------------------------------------------------------------

bool IsIdentity(const Src& s) { return s.swizzle[0] == 0 && s.swizzle[1] == 1 && s.swizzle[2] == 2 && s.swizzle[3] == 3; }
bool IsSplat(const Src& s, int c) {
  return s.swizzle[0] == c && s.swizzle[1] == c && s.swizzle[2] == c && s.swizzle[3] == c;
}
bool Is(const Src& s, RegFile file, int index) { return s.file == file && s.index == index; }
bool IsLiteral(const Src& s, float x, float y) {
  return s.file == RegFile::Literal && s.literal.v[s.swizzle[0]] == x && s.literal.v[s.swizzle[1]] == y;
}

int InputOf(const Program& p, Semantic s) {
  for (std::size_t i = 0; i < p.inputs.size(); ++i)
    if (p.inputs[i].semantic == s && p.inputs[i].index == 0) return static_cast<int>(i);
  return -1;
}

bool IsTarget0(const Program& p, const Instruction& in, std::uint8_t mask) {
  return in.dstFile == RegFile::Output && p.outputs[in.dstIndex].semantic == Semantic::SvTarget &&
         p.outputs[in.dstIndex].index == 0 && in.mask == mask;
}

// Sample of texture 0 / sampler 0 at the texture coordinate input into a whole temp.
bool IsBaseSample(const Instruction& in, int tex) {
  return in.op == Opcode::Sample && in.dstFile == RegFile::Temp && in.mask == kMaskAll &&
         Is(in.src[0], RegFile::Input, tex) && in.src[0].swizzle[0] == 0 && in.src[0].swizzle[1] == 1 &&
         in.texture == 0 && in.sampler == 0;
}

void RecognisePixel(Program& p) {
  const int color = InputOf(p, Semantic::Color);
  const int tex = InputOf(p, Semantic::TexCoord);
  if (p.outputs.size() != 1 || p.outputs[0].semantic != Semantic::SvTarget) return;
  const auto& c = p.code;
  Recognised kind = Recognised::None;
  if (c.size() == 1 && color >= 0 && c[0].op == Opcode::Mov && IsTarget0(p, c[0], kMaskAll) &&
      Is(c[0].src[0], RegFile::Input, color) && IsIdentity(c[0].src[0])) {
    kind = Recognised::Color;
  } else if (!c.empty() && tex >= 0 && IsBaseSample(c[0], tex)) {
    const int t = c[0].dstIndex;
    auto isTexel = [&](const Src& s) { return Is(s, RegFile::Temp, t); };
    auto isColor = [&](const Src& s) { return color >= 0 && Is(s, RegFile::Input, color); };
    if (c.size() == 2 && c[1].op == Opcode::Mul && IsTarget0(p, c[1], kMaskAll) && isColor(c[1].src[1]) &&
        IsIdentity(c[1].src[1]) && isTexel(c[1].src[0])) {
      const Src& s = c[1].src[0];
      if (IsIdentity(s)) kind = Recognised::TextureModulate;
      if (s.swizzle[0] == 0 && s.swizzle[1] == 0 && s.swizzle[2] == 0 && s.swizzle[3] == 1)
        kind = Recognised::TextureLumAlpha;
    } else if (c.size() == 3 && c[1].op == Opcode::Mul && IsTarget0(p, c[1], kMaskX | kMaskY | kMaskZ) &&
               isTexel(c[1].src[0]) && IsSplat(c[1].src[0], 0) && isColor(c[1].src[1]) &&
               IsIdentity(c[1].src[1]) && c[2].op == Opcode::Mov && IsTarget0(p, c[2], kMaskW) &&
               isColor(c[2].src[0]) && c[2].src[0].swizzle[3] == 3) {
      kind = Recognised::TextureLuminance;
    } else if (c.size() == 3 && c[1].op == Opcode::Mov && IsTarget0(p, c[1], kMaskX | kMaskY | kMaskZ) &&
               isColor(c[1].src[0]) && IsIdentity(c[1].src[0]) && c[2].op == Opcode::Mul &&
               IsTarget0(p, c[2], kMaskW) && isTexel(c[2].src[0]) && c[2].src[0].swizzle[3] == 3 &&
               isColor(c[2].src[1]) && c[2].src[1].swizzle[3] == 3) {
      kind = Recognised::TextureAlpha;
    } else if (c.size() == 3 && c[1].op == Opcode::Mad && c[1].dstFile == RegFile::Temp &&
               c[1].mask == (kMaskX | kMaskY) && isTexel(c[1].src[0]) && IsSplat(c[1].src[0], 0) &&
               IsLiteral(c[1].src[1], 0.99609375f, 0.0f) && IsLiteral(c[1].src[2], 0.001953125f, 0.5f) &&
               c[2].op == Opcode::Sample && IsTarget0(p, c[2], kMaskAll) &&
               Is(c[2].src[0], RegFile::Temp, c[1].dstIndex) && IsIdentity(c[2].src[0]) && c[2].texture == 1 &&
               c[2].sampler == 1) {
      kind = Recognised::TexturePalette;
    }
  }
  p.recognised = kind;
  p.colorInput = color;
  p.texCoordInput = tex;
}

void RecogniseVertex(Program& p) {
  bool written[kMaxOutputs] = {};
  bool positionXY = false, positionZW = false;
  for (const Instruction& in : p.code) {
    if (in.op != Opcode::Mov || in.dstFile != RegFile::Output) return;
    const Signature out = p.outputs[in.dstIndex];
    const Src& s = in.src[0];
    if (out.semantic == Semantic::SvPosition) {
      if (in.mask == (kMaskX | kMaskY) && s.file == RegFile::Input &&
          p.inputs[s.index].semantic == Semantic::Position && s.swizzle[0] == 0 && s.swizzle[1] == 1) {
        positionXY = true;
      } else if (in.mask == (kMaskZ | kMaskW) && s.file == RegFile::Literal && s.literal.v[s.swizzle[2]] == 0.0f &&
                 s.literal.v[s.swizzle[3]] == 1.0f) {
        positionZW = true;
      } else {
        return;
      }
      p.copyFrom[in.dstIndex] = -1;
    } else {
      if (in.mask != kMaskAll || s.file != RegFile::Input || !IsIdentity(s) || written[in.dstIndex]) return;
      p.copyFrom[in.dstIndex] = s.index;
    }
    written[in.dstIndex] = true;
  }
  for (std::size_t o = 0; o < p.outputs.size(); ++o)
    if (!written[o]) return;
  if (positionXY && positionZW) p.recognised = Recognised::PassThroughVertex;
}

}  // namespace

std::unique_ptr<Program> DecodeProgram(const void* code, std::size_t length, std::uint32_t stage) {
  if (!code || length < 20 || length % 4 != 0) return nullptr;
  std::vector<std::uint32_t> words(length / 4);
  std::memcpy(words.data(), code, length);
  if (words[0] != kMagic || words[1] != kVersion || words[2] != stage) return nullptr;
  const std::uint32_t inputs = words[3], outputs = words[4];
  if (inputs > kMaxInputs || outputs == 0 || outputs > kMaxOutputs || 5 + inputs + outputs > words.size())
    return nullptr;
  auto p = std::make_unique<Program>();
  p->stage = stage;
  auto sig = [](std::uint32_t w, Signature& s) {
    const std::uint32_t semantic = w & 0xff;
    if (semantic > static_cast<std::uint32_t>(Semantic::SvTarget) || (w >> 16) != 0) return false;
    s = {static_cast<Semantic>(semantic), (w >> 8) & 0xff};
    return true;
  };
  for (std::uint32_t i = 0; i < inputs + outputs; ++i) {
    Signature s;
    if (!sig(words[5 + i], s)) return nullptr;
    (i < inputs ? p->inputs : p->outputs).push_back(s);
  }
  Reader r(words.data() + 5 + inputs + outputs, words.size() - 5 - inputs - outputs);
  while (!r.AtEnd()) {
    std::uint32_t opword;
    r.Next(opword);
    Instruction in;
    if (opword < 1 || opword > static_cast<std::uint32_t>(Opcode::Sample)) return nullptr;
    in.op = static_cast<Opcode>(opword);
    if (!ReadDst(r, *p, in)) return nullptr;
    const int sources = in.op == Opcode::Mov || in.op == Opcode::Sample ? 1 : in.op == Opcode::Mad ? 3 : 2;
    for (int s = 0; s < sources; ++s)
      if (!ReadSrc(r, *p, in.src[s])) return nullptr;
    if (in.op == Opcode::Sample) {
      std::uint32_t slots;
      if (!r.Next(slots) || (slots & 0xff) >= kMaxResourceSlots || ((slots >> 8) & 0xff) >= kMaxResourceSlots ||
          (slots >> 16) != 0)
        return nullptr;
      in.texture = static_cast<std::uint8_t>(slots & 0xff);
      in.sampler = static_cast<std::uint8_t>(slots >> 8);
    }
    p->code.push_back(in);
  }
  if (stage == kPixel)
    RecognisePixel(*p);
  else
    RecogniseVertex(*p);
  static std::atomic<std::uint64_t> serials{0};
  p->serial = serials.fetch_add(1, std::memory_order_relaxed) + 1;
  return p;
}

void Execute(const Program& program, const Float4* inputs, Float4* outputs, const ExecutionContext& context) {
  Float4 temps[kMaxTemps] = {};
  auto fetch = [&](const Src& s) {
    Float4 raw{};
    switch (s.file) {
      case RegFile::Temp: raw = temps[s.index]; break;
      case RegFile::Input: raw = inputs[s.index]; break;
      case RegFile::Literal: raw = s.literal; break;
      case RegFile::Constant: {
        const std::size_t offset = std::size_t{s.constantRegister} * 16;
        if (context.constants[s.index] && offset + 16 <= context.constantSizes[s.index])
          std::memcpy(raw.v, context.constants[s.index] + offset, 16);
        break;
      }
      case RegFile::Output: break;
    }
    Float4 out;
    for (int c = 0; c < 4; ++c) out.v[c] = raw.v[s.swizzle[c]];
    return out;
  };
  for (const Instruction& in : program.code) {
    const Float4 a = fetch(in.src[0]);
    Float4 result{};
    switch (in.op) {
      case Opcode::Mov: result = a; break;
      case Opcode::Add: {
        const Float4 b = fetch(in.src[1]);
        for (int c = 0; c < 4; ++c) result.v[c] = a.v[c] + b.v[c];
        break;
      }
      case Opcode::Mul: {
        const Float4 b = fetch(in.src[1]);
        for (int c = 0; c < 4; ++c) result.v[c] = a.v[c] * b.v[c];
        break;
      }
      case Opcode::Mad: {
        const Float4 b = fetch(in.src[1]), d = fetch(in.src[2]);
        for (int c = 0; c < 4; ++c) result.v[c] = a.v[c] * b.v[c] + d.v[c];
        break;
      }
      case Opcode::Dp4: {
        const Float4 b = fetch(in.src[1]);
        const float dot = a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2] + a.v[3] * b.v[3];
        for (float& v : result.v) v = dot;
        break;
      }
      case Opcode::Sample: {
        const float* gradient = in.src[0].file == RegFile::Input && context.inputGradients
                                    ? context.inputGradients + 4 * in.src[0].index
                                    : nullptr;
        if (context.samples) result = context.samples->Sample(in.texture, in.sampler, a.v[0], a.v[1], gradient);
        break;
      }
    }
    Float4* dst = in.dstFile == RegFile::Temp ? &temps[in.dstIndex] : &outputs[in.dstIndex];
    for (int c = 0; c < 4; ++c)
      if (in.mask & (1 << c)) dst->v[c] = result.v[c];
  }
}

}  // namespace nuvek::shader
