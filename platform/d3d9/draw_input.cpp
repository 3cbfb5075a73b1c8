#include "platform/d3d9/draw_input.h"

#include <algorithm>
#include <cfloat>

#include "platform/d3d9/formats.h"
#include "platform/raster/format_info.h"
#include "platform/raster/stage_programs.h"

namespace nuvek::d3d9sw {

namespace {

std::unique_ptr<shader::Program> Decode(raster::ProgramCode Code, std::uint32_t Stage) {
  return shader::DecodeProgram(Code.Code, Code.Length, Stage);
}

// What a stage's colour or alpha operation computes from texture and diffuse colour.
enum class Source { Diffuse, Texture, Product };

Source StageSource(DWORD Op, DWORD Arg1, DWORD Arg2) {
  auto of = [](DWORD Arg) { return (Arg & 0xF) == D3DTA_TEXTURE ? Source::Texture : Source::Diffuse; };
  switch (Op) {
    case D3DTOP_SELECTARG1: return of(Arg1);
    case D3DTOP_SELECTARG2: return of(Arg2);
    case D3DTOP_MODULATE: return of(Arg1) == of(Arg2) ? of(Arg1) : Source::Product;
    default: return Source::Diffuse;  // a disabled first stage passes the diffuse colour on
  }
}

// The 8-bit alpha reference of the alpha test (0 passes everything); false when nothing passes.
bool AlphaReference(const DWORD* RS, std::uint32_t& Ref) {
  Ref = 0;
  if (!RS[D3DRS_ALPHATESTENABLE]) return true;
  const std::uint32_t ref = RS[D3DRS_ALPHAREF] & 0xFF;
  switch (RS[D3DRS_ALPHAFUNC]) {
    case D3DCMP_NEVER: return false;
    case D3DCMP_GREATEREQUAL: Ref = ref; return true;
    case D3DCMP_GREATER:
      Ref = ref + 1;
      return ref < 255;
    default: return true;  // the backend tests >= only; other comparisons pass all
  }
}

}  // namespace

FixedFunction::FixedFunction()
    : PassThrough(Decode(raster::PassThroughVertexProgram(), shader::kVertex)),
      Solid(Decode(raster::SolidPixelProgram(), shader::kPixel)),
      Textured(Decode(raster::TexturedPixelProgram(), shader::kPixel)),
      TexturedL(Decode(raster::TexturedLPixelProgram(), shader::kPixel)),
      TexturedLA(Decode(raster::TexturedLAPixelProgram(), shader::kPixel)) {}

bool DrawInput::Describe(IDirect3DDevice9& device, UINT perPrimitive, UINT count, UINT first, bool indexed,
                         int baseVertex, raster::DrawCall& call) {
  IDirect3DSurface9* target = device.FRenderTarget.Get();
  const DWORD fvf = device.FFVF;
  if (!target || (fvf & 0xE) != D3DFVF_XYZRHW || !device.FStream || (indexed && !device.FIndices)) return false;
  const DWORD* rs = device.FRenderStates;
  std::uint32_t alphaRef = 0;
  if (!AlphaReference(rs, alphaRef)) return false;
  FixedFunction& ff = *device.FFixed;

  call.perPrimitive = int(perPrimitive);
  call.count = count;
  call.first = first;
  call.indexed = indexed;
  call.baseVertex = baseVertex;
  if (indexed) {
    const IDirect3DIndexBuffer9& ib = *device.FIndices.Get();
    call.indexData = ib.FMemory.Data();
    call.indexBytes = ib.FDesc.Size;
    call.indexOffset = 0;
    call.indexSize = ib.FDesc.Format == D3DFMT_INDEX32 ? 4 : 2;
  }

  // XYZRHW, then the diffuse colour and one texture coordinate when the format has them.
  call.elementCount = 0;
  call.elements[call.elementCount++] = {raster::Format::R32G32B32A32_FLOAT, 0, 0, 0, 16};
  std::uint32_t offset = 16;
  if (fvf & D3DFVF_DIFFUSE) {
    call.elements[call.elementCount++] = {raster::Format::B8G8R8A8_UNORM, 1, 0, offset, 4};
    offset += 4;
  }
  const bool hasTexCoord = (fvf & 0xF00) >= D3DFVF_TEX1;
  if (hasTexCoord) call.elements[call.elementCount++] = {raster::Format::R32G32_FLOAT, 2, 0, offset, 8};
  const IDirect3DVertexBuffer9& vb = *device.FStream.Get();
  call.slots[0] = {vb.FMemory.Data(), vb.FDesc.Size, device.FStreamStride, device.FStreamOffset, vb.FMemory.Storage()};
  // Only slot 0 is ever filled and no constant buffer: the others stay empty from the
  // call's making, and the counts spare the recording a look at the constant slots.
  call.vertexSlotCount = 1;
  call.vsConstantCount = call.psConstantCount = 0;
  call.vs = ff.PassThrough.get();
  call.vsOwner = call.psOwner = nullptr;  // the device's own programs
  call.fastPaths = true;
  call.screenSpace = true;

  // Stage 0: which of texture and diffuse colour each operation reads.
  const DWORD* st = device.FStageStates[0];
  IDirect3DTexture9* texture = device.FTextures[0].Get();
  const Source color = StageSource(st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
  const Source alpha = StageSource(st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
  // A stage reading a missing texture reads opaque white, so it draws the diffuse colour.
  const bool textured = texture && hasTexCoord && (color != Source::Diffuse || alpha != Source::Diffuse);
  call.slotCount = textured ? 1 : 0;
  call.ps = ff.Solid.get();
  if (textured) {
    if (texture->FMipsStale) {
      device.Finish();
      texture->GenerateMipSubLevels();
    }
    const FormatInfo info = InfoOf(texture->FDesc.Format);
    // The backend modulates both; other mixes of the two run as the product too.
    call.ps = info.Read == TexelRead::Luminance        ? ff.TexturedL.get()
              : info.Read == TexelRead::LuminanceAlpha ? ff.TexturedLA.get()
                                                       : ff.Textured.get();
    const DWORD* sm = device.FSamplerStates[0];
    const bool mips = sm[D3DSAMP_MIPFILTER] != D3DTEXF_NONE;
    raster::TextureBinding& t = call.textures[0];
    t.valid = true;
    t.format = info.Stored;
    t.bytes = raster::FormatBytes(info.Stored);
    t.unorm8 = raster::IsUnorm8Format(info.Stored);
    t.levelCount = mips ? std::min<int>(raster::kMaxLevels, int(texture->FLevels.size())) : 1;
    // Sampling reads the levels the binding has, and level 0 always, so those past them are
    // left as they are.
    for (int l = 0; l < t.levelCount; ++l) {
      const auto& level = texture->FLevels[l];
      t.levels[l] = {level.Bits, int(level.Width), int(level.Height), level.Pitch};
    }
    if (t.levelCount == 0) t.levels[0] = {};
    call.textureOwners[0] = texture;
    raster::SamplerDesc& s = call.samplers[0];
    const bool linear = sm[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR;
    const bool mipLinear = sm[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR;
    s.Filter = linear ? (mipLinear ? raster::SampleFilter::MIN_MAG_MIP_LINEAR : raster::SampleFilter::MIN_MAG_LINEAR_MIP_POINT)
                      : (mipLinear ? raster::SampleFilter::MIN_MAG_POINT_MIP_LINEAR : raster::SampleFilter::MIN_MAG_MIP_POINT);
    s.AddressU = raster::AddressMode(std::clamp<DWORD>(sm[D3DSAMP_ADDRESSU], D3DTADDRESS_WRAP, D3DTADDRESS_BORDER));
    s.AddressV = raster::AddressMode(std::clamp<DWORD>(sm[D3DSAMP_ADDRESSV], D3DTADDRESS_WRAP, D3DTADDRESS_BORDER));
    s.MinLOD = 0;
    s.MaxLOD = mips ? FLT_MAX : 0;
  }

  // Pixel centres at integers: the viewport clips whole pixels X to X + Width.
  const D3DVIEWPORT9& vp = device.FViewport;
  call.viewport = {float(vp.X), float(vp.Y), float(vp.Width), float(vp.Height), vp.MinZ, vp.MaxZ};
  const D3DSURFACE_DESC& td = target->FDesc;
  // An X8R8G8B8 target has no alpha: the rasterizer stores it as A8R8G8B8 and keeps the
  // X byte as the saturating sum (255 over a cleared target), which the fast blends compute.
  const bool noAlpha = td.Format == D3DFMT_X8R8G8B8;
  call.target = {target->FBits, int(td.Width), int(td.Height), target->FPitch,
                 noAlpha ? raster::Format::B8G8R8A8_UNORM : InfoOf(td.Format).Stored, target};

  // Blending: one set of factors for colour and alpha unless separate alpha is on.
  raster::BlendDesc& b = ff.Blend;
  b = raster::BlendDesc{};
  b.BlendEnable = rs[D3DRS_ALPHABLENDENABLE] ? 1 : 0;
  b.SrcBlend = raster::Blend(std::clamp<DWORD>(rs[D3DRS_SRCBLEND], D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR));
  b.DestBlend = raster::Blend(std::clamp<DWORD>(rs[D3DRS_DESTBLEND], D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR));
  b.BlendOp = raster::BlendOperation(std::clamp<DWORD>(rs[D3DRS_BLENDOP], D3DBLENDOP_ADD, D3DBLENDOP_MAX));
  const bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
  b.SrcBlendAlpha = separate ? raster::Blend(std::clamp<DWORD>(rs[D3DRS_SRCBLENDALPHA], 1, 10)) : b.SrcBlend;
  b.DestBlendAlpha = separate ? raster::Blend(std::clamp<DWORD>(rs[D3DRS_DESTBLENDALPHA], 1, 10)) : b.DestBlend;
  b.BlendOpAlpha = separate ? raster::BlendOperation(std::clamp<DWORD>(rs[D3DRS_BLENDOPALPHA], 1, 5)) : b.BlendOp;
  if (noAlpha && b.BlendEnable) {
    b.SrcBlendAlpha = b.DestBlendAlpha = raster::Blend::ONE;
    b.BlendOpAlpha = raster::BlendOperation::ADD;
  }
  call.blend = &b;
  // Where a source of alpha 0 leaves the target as it is anyway, testing alpha >= 1 changes
  // nothing, and the rasterizer's unbroken spans are faster.
  const bool colourKept = (b.SrcBlend == raster::Blend::SRC_ALPHA || b.SrcBlend == raster::Blend::ZERO) &&
                          (b.DestBlend == raster::Blend::INV_SRC_ALPHA || b.DestBlend == raster::Blend::ONE) &&
                          b.BlendOp == raster::BlendOperation::ADD;
  const bool alphaKept = (b.DestBlendAlpha == raster::Blend::INV_SRC_ALPHA || b.DestBlendAlpha == raster::Blend::ONE ||
                          b.DestBlendAlpha == raster::Blend::INV_SRC_COLOR) &&
                         b.BlendOpAlpha == raster::BlendOperation::ADD;
  if (alphaRef == 1 && b.BlendEnable && colourKept && alphaKept)
    alphaRef = 0;
  call.alphaRef = alphaRef;

  switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_CW: call.cull = raster::Cull::FRONT; break;    // clockwise triangles go
    case D3DCULL_CCW: call.cull = raster::Cull::BACK; break;    // counter-clockwise ones go
    default: call.cull = raster::Cull::NONE; break;
  }
  call.frontCCW = false;
  call.scissor = false;
  return true;
}

}  // namespace nuvek::d3d9sw
