#pragma once

// The layer's shader program format. A program is a little-endian array of 32-bit words:
//
//   header:      kMagic, kVersion, stage, input count, output count
//   signature:   one word per input register, then one per output register:
//                semantic | semantic index << 8
//   code:        instructions until the end of the blob
//
// An instruction is its opcode word, the destination operand, then the source operands
// (Mov 1, Add/Mul/Dp4 2, Mad 3, Sample 1 plus a word "texture slot | sampler slot << 8").
// An operand word is  file | index << 4 | swizzle << 12 | write mask << 20 ; a literal
// source is followed by its four floats, a constant-buffer source by its register number
// within the buffer (the operand index is the buffer slot). Registers are four floats.
//
// The helpers below build programs as constant data:
//   constexpr std::uint32_t kPS[] = {kMagic, kVersion, kPixel, 1, 1, Sig(Color), Sig(Target),
//                                    Op(Mov), Out(0), In(0)};

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace nuvek::shader {

inline constexpr std::uint32_t kMagic = 0x5053564E;  // "NVSP"
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::uint32_t kVertex = 0;
inline constexpr std::uint32_t kPixel = 1;

enum class Semantic : std::uint8_t { Position = 0, Color = 1, TexCoord = 2, SvPosition = 3, SvTarget = 4 };
enum class Opcode : std::uint8_t { Mov = 1, Add = 2, Mul = 3, Mad = 4, Dp4 = 5, Sample = 6 };
enum class RegFile : std::uint8_t { Temp = 0, Input = 1, Output = 2, Literal = 3, Constant = 4 };

inline constexpr int kMaxTemps = 8;
inline constexpr int kMaxInputs = 8;
inline constexpr int kMaxOutputs = 8;
inline constexpr int kMaxResourceSlots = 16;
inline constexpr int kMaxConstantSlots = 14;

// Swizzle of four 2-bit component selectors, x first.
constexpr std::uint32_t Swizzle(int x, int y, int z, int w) {
  return static_cast<std::uint32_t>(x | y << 2 | z << 4 | w << 6);
}
inline constexpr std::uint32_t kXYZW = Swizzle(0, 1, 2, 3);
inline constexpr std::uint32_t kMaskX = 1, kMaskY = 2, kMaskZ = 4, kMaskW = 8, kMaskAll = 15;

constexpr std::uint32_t Sig(Semantic s, std::uint32_t index = 0) { return static_cast<std::uint32_t>(s) | index << 8; }
constexpr std::uint32_t Op(Opcode op) { return static_cast<std::uint32_t>(op); }
constexpr std::uint32_t Operand(RegFile file, std::uint32_t index, std::uint32_t swizzle = kXYZW,
                                std::uint32_t mask = kMaskAll) {
  return static_cast<std::uint32_t>(file) | index << 4 | swizzle << 12 | mask << 20;
}
constexpr std::uint32_t Temp(std::uint32_t i, std::uint32_t swizzle = kXYZW, std::uint32_t mask = kMaskAll) {
  return Operand(RegFile::Temp, i, swizzle, mask);
}
constexpr std::uint32_t In(std::uint32_t i, std::uint32_t swizzle = kXYZW) { return Operand(RegFile::Input, i, swizzle); }
constexpr std::uint32_t Out(std::uint32_t i, std::uint32_t mask = kMaskAll) {
  return Operand(RegFile::Output, i, kXYZW, mask);
}
constexpr std::uint32_t Lit() { return Operand(RegFile::Literal, 0); }
constexpr std::uint32_t F(float v) { return std::bit_cast<std::uint32_t>(v); }
constexpr std::uint32_t Const(std::uint32_t slot, std::uint32_t swizzle = kXYZW) {
  return Operand(RegFile::Constant, slot, swizzle);
}
constexpr std::uint32_t TexSampler(std::uint32_t texture, std::uint32_t sampler) { return texture | sampler << 8; }

// ---------------------------------------------------------------------------------------
// Decoded form

struct Float4 {
  float v[4];
};

struct Signature {
  Semantic semantic;
  std::uint32_t index;
};

struct Src {
  RegFile file = RegFile::Temp;
  std::uint8_t index = 0;
  std::uint8_t swizzle[4] = {0, 1, 2, 3};
  Float4 literal{};
  std::uint32_t constantRegister = 0;
};

struct Instruction {
  Opcode op = Opcode::Mov;
  RegFile dstFile = RegFile::Temp;
  std::uint8_t dstIndex = 0;
  std::uint8_t mask = kMaskAll;
  Src src[3];
  std::uint8_t texture = 0;
  std::uint8_t sampler = 0;
};

// Programs the layer recognises and runs through specialised code.
enum class Recognised {
  None,
  PassThroughVertex,  // position = (xy of Position, 0, 1); every other output copies its input
  Color,              // target = colour input
  TextureModulate,    // target = texel * colour
  TextureLuminance,   // rgb = texel.r * colour.rgb, a = colour.a
  TextureLumAlpha,    // target = texel.rrrg * colour
  TextureAlpha,       // rgb = colour.rgb, a = texel.a * colour.a
  TexturePalette,     // target = palette (texture 1) at u = texel.r * 255/256 + 1/512
};

struct Program {
  std::uint32_t stage = kVertex;
  std::vector<Signature> inputs;
  std::vector<Signature> outputs;
  std::vector<Instruction> code;
  Recognised recognised = Recognised::None;
  // For recognised programs: input registers of the colour and texture coordinate and,
  // for the pass-through vertex program, the input each output copies (-1 = position).
  int colorInput = -1;
  int texCoordInput = -1;
  int copyFrom[kMaxOutputs] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // Unique to each decoded program, so what is found from a program can be kept for it even
  // when a freed one's memory is reused; 0 for programs made otherwise.
  std::uint64_t serial = 0;
};

// Decodes and checks a blob: bad magic, version or stage, a truncated instruction, an
// unknown opcode or register file, or a register out of range give null.
std::unique_ptr<Program> DecodeProgram(const void* code, std::size_t length, std::uint32_t stage);

// What a Sample instruction reads: filled in by the pipeline for each texture slot.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  // gradient holds du/dx, dv/dx, du/dy, dv/dy of the coordinate (null: use level 0).
  virtual Float4 Sample(int texture, int sampler, float u, float v, const float* gradient) const = 0;
};

struct ExecutionContext {
  const SampleSource* samples = nullptr;
  // Per constant slot: the buffer's bytes and size, or null.
  const std::uint8_t* constants[kMaxConstantSlots] = {};
  std::size_t constantSizes[kMaxConstantSlots] = {};
  // Screen-space gradients (four floats per input register) for samples whose coordinate
  // is taken straight from an input; other samples use level 0.
  const float* inputGradients = nullptr;
};

// Runs the program on one vertex or pixel. Outputs not written keep their content.
void Execute(const Program& program, const Float4* inputs, Float4* outputs, const ExecutionContext& context);

}  // namespace nuvek::shader
