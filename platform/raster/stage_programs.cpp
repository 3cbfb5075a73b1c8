#include "platform/raster/stage_programs.h"

#include "platform/raster/shader_code.h"

namespace nuvek::raster {

namespace {

using namespace shader;

// Pixel inputs match the vertex outputs: position, colour, texture coordinate.
#define NUVEK_PS_HEADER                                                                                     \
  kMagic, kVersion, kPixel, 3, 1, Sig(Semantic::SvPosition), Sig(Semantic::Color), Sig(Semantic::TexCoord), \
      Sig(Semantic::SvTarget)

// Position to clip space with Z = 0 and W = 1; colour and texture coordinate pass through.
constexpr std::uint32_t kPassThrough[] = {
    kMagic, kVersion, kVertex, 3, 3,
    Sig(Semantic::Position), Sig(Semantic::Color), Sig(Semantic::TexCoord),
    Sig(Semantic::SvPosition), Sig(Semantic::Color), Sig(Semantic::TexCoord),
    Op(Opcode::Mov), Out(0, kMaskX | kMaskY), In(0),
    Op(Opcode::Mov), Out(0, kMaskZ | kMaskW), Lit(), F(0), F(0), F(0), F(1),
    Op(Opcode::Mov), Out(1), In(1),
    Op(Opcode::Mov), Out(2), In(2)};

constexpr std::uint32_t kSolid[] = {NUVEK_PS_HEADER, Op(Opcode::Mov), Out(0), In(1)};

constexpr std::uint32_t kTextured[] = {NUVEK_PS_HEADER,
                                       Op(Opcode::Sample), Temp(0), In(2), TexSampler(0, 0),
                                       Op(Opcode::Mul), Out(0), Temp(0), In(1)};

constexpr std::uint32_t kTexturedL[] = {NUVEK_PS_HEADER,
                                        Op(Opcode::Sample), Temp(0), In(2), TexSampler(0, 0),
                                        Op(Opcode::Mul), Out(0, kMaskX | kMaskY | kMaskZ), Temp(0, Swizzle(0, 0, 0, 0)), In(1),
                                        Op(Opcode::Mov), Out(0, kMaskW), In(1)};

constexpr std::uint32_t kTexturedLA[] = {NUVEK_PS_HEADER,
                                         Op(Opcode::Sample), Temp(0), In(2), TexSampler(0, 0),
                                         Op(Opcode::Mul), Out(0), Temp(0, Swizzle(0, 0, 0, 1)), In(1)};

constexpr std::uint32_t kTexturedA[] = {NUVEK_PS_HEADER,
                                        Op(Opcode::Sample), Temp(0), In(2), TexSampler(0, 0),
                                        Op(Opcode::Mov), Out(0, kMaskX | kMaskY | kMaskZ), In(1),
                                        Op(Opcode::Mul), Out(0, kMaskW), Temp(0), In(1)};

// Palette lookup at the centre of entry (red * 255) of the 256-entry palette.
constexpr std::uint32_t kTexturedI[] = {NUVEK_PS_HEADER,
                                        Op(Opcode::Sample), Temp(0), In(2), TexSampler(0, 0),
                                        Op(Opcode::Mad), Temp(1, kXYZW, kMaskX | kMaskY), Temp(0, Swizzle(0, 0, 0, 0)),
                                        Lit(), F(0.99609375f), F(0), F(0), F(0),
                                        Lit(), F(0.001953125f), F(0.5f), F(0), F(0),
                                        Op(Opcode::Sample), Out(0), Temp(1), TexSampler(1, 1)};

#undef NUVEK_PS_HEADER

template <std::size_t N>
ProgramCode Code(const std::uint32_t (&words)[N]) {
  return {words, sizeof words};
}

}  // namespace

ProgramCode PassThroughVertexProgram() { return Code(kPassThrough); }
ProgramCode SolidPixelProgram() { return Code(kSolid); }
ProgramCode TexturedPixelProgram() { return Code(kTextured); }
ProgramCode TexturedLPixelProgram() { return Code(kTexturedL); }
ProgramCode TexturedLAPixelProgram() { return Code(kTexturedLA); }
ProgramCode TexturedAPixelProgram() { return Code(kTexturedA); }
ProgramCode TexturedIPixelProgram() { return Code(kTexturedI); }

}  // namespace nuvek::raster
