#include "render/d3d/dx11_canvas.h"

#include <cfloat>
#include <cmath>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/d3d/dx11_shader_code.h"
#include "render/device.h"
#include "render/float_exceptions.h"
#include "render/log.h"
#include "render/pixel_format.h"
#include "render/texture.h"

namespace nuvek {

namespace {

const D3D11_INPUT_ELEMENT_DESC kVertexLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0}};

// (source colour, destination colour, source alpha, destination alpha) per effect, for
// straight and premultiplied alpha.
struct TBlendFactors {
  D3D11_BLEND Src, Dest, SrcAlpha, DestAlpha;
};

bool BlendFactorsFor(TBlendingEffect Effect, bool Premultiplied, TBlendFactors& F) {
  switch (Effect) {
    case TBlendingEffect::None: F = {D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_ONE, D3D11_BLEND_ZERO}; return true;
    case TBlendingEffect::Normal:
      F = {Premultiplied ? D3D11_BLEND_ONE : D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_ONE,
           D3D11_BLEND_ONE};
      return true;
    case TBlendingEffect::Shadow:
      F = {D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC_ALPHA};
      return true;
    case TBlendingEffect::Add:
      F = {Premultiplied ? D3D11_BLEND_ONE : D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_ONE};
      return true;
    case TBlendingEffect::Multiply:
      F = {D3D11_BLEND_ZERO, D3D11_BLEND_SRC_COLOR, D3D11_BLEND_ZERO, D3D11_BLEND_SRC_ALPHA};
      return true;
    case TBlendingEffect::InverseMultiply:
      F = {D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC_COLOR, D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC_ALPHA};
      return true;
    case TBlendingEffect::SourceColor:
      F = {D3D11_BLEND_SRC_COLOR, D3D11_BLEND_INV_SRC_COLOR, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA};
      return true;
    case TBlendingEffect::SourceColorAdd:
      F = {D3D11_BLEND_SRC_COLOR, D3D11_BLEND_ONE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE};
      return true;
    default: return false;
  }
}

// These two run for every primitive of a frame (thousands of glyph quads), so they go four
// indices or two vertices at a time; each lane does the scalar operations, so the bits are
// those of the loops at the end.

// The call's indices moved past the batch's vertices so far (base).
void WriteIndices(const std::uint32_t* Indices, int Count, int VertexCount, std::uint32_t base, std::uint16_t* Out) {
  int i = 0;
#if defined(__SSE2__)
  // Unsigned order through the sign bit flipped; the batch has room for the call, so the
  // sums stay below kMaxVertices and the signed narrowing keeps them.
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  const __m128i limit = _mm_set1_epi32(static_cast<int>(std::uint32_t(VertexCount) ^ 0x80000000u));
  const __m128i add = _mm_set1_epi32(static_cast<int>(base));
  for (; i + 4 <= Count; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Indices + i));
    const __m128i inside = _mm_cmplt_epi32(_mm_xor_si128(v, flip), limit);
    const __m128i sum = _mm_add_epi32(_mm_and_si128(v, inside), add);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + i), _mm_packs_epi32(sum, sum));
  }
#endif
  for (; i < Count; ++i) {
    // An index outside the call's vertices would read another call's geometry: clamp it.
    const std::uint32_t index = Indices[i] < std::uint32_t(VertexCount) ? Indices[i] : 0;
    Out[i] = static_cast<std::uint16_t>(index + base);
  }
}

// The call's vertices in clip space for a viewport of half size (nx, ny), written field by
// field straight into the array: a vertex built on the stack and copied whole stalls on
// reading back its smaller stores. Without TexCoords the texture coordinates are zero.
void WriteVertices(const TPoint2f* Vertices, const TIntColor* Colors, const TPoint2f* TexCoords, int Count, float nx,
                   float ny, std::uint8_t* out) {
  constexpr int kVertexSize = TDX11Canvas::kVertexSize;
  static_assert(sizeof(TPoint2f) == 8);
  int i = 0;
#if defined(__SSE2__)
  // Lanes (x0, y0, x1, y1): x lanes compute (x - nx) / nx, y lanes (ny - y) / ny.
  const __m128 normal = _mm_setr_ps(nx, ny, nx, ny);
  const __m128 yLanes = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, -1));
  for (; i + 2 <= Count; i += 2, out += 2 * kVertexSize) {
    const __m128 p = _mm_loadu_ps(&Vertices[i].X);
    const __m128 minuend = _mm_or_ps(_mm_andnot_ps(yLanes, p), _mm_and_ps(yLanes, normal));
    const __m128 subtrahend = _mm_or_ps(_mm_andnot_ps(yLanes, normal), _mm_and_ps(yLanes, p));
    const __m128 xy = _mm_div_ps(_mm_sub_ps(minuend, subtrahend), normal);
    _mm_storel_pi(reinterpret_cast<__m64*>(out), xy);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + kVertexSize), xy);
    const TIntColor rgba[2] = {SwapRedBlue(Colors[i]), SwapRedBlue(Colors[i + 1])};
    std::memcpy(out + 8, &rgba[0], 4);
    std::memcpy(out + kVertexSize + 8, &rgba[1], 4);
    if (TexCoords) {
      std::memcpy(out + 12, &TexCoords[i], 8);
      std::memcpy(out + kVertexSize + 12, &TexCoords[i + 1], 8);
    } else {
      std::memset(out + 12, 0, 8);
      std::memset(out + kVertexSize + 12, 0, 8);
    }
  }
#endif
  for (; i < Count; ++i, out += kVertexSize) {
    const float xy[2] = {(Vertices[i].X - nx) / nx, (ny - Vertices[i].Y) / ny};
    const TIntColor rgba = SwapRedBlue(Colors[i]);
    std::memcpy(out, xy, 8);
    std::memcpy(out + 8, &rgba, 4);
    if (TexCoords)
      std::memcpy(out + 12, &TexCoords[i], 8);
    else
      std::memset(out + 12, 0, 8);
  }
}

// One quad's four vertices, as WriteVertices writes them (the same lane arithmetic), stored
// straight from registers: a quad is most of a frame's primitives.
void WriteQuadVertices(const TQuad& Points, const TColorRect& Colors, const TQuad* TexCoords, float nx, float ny,
                       std::uint8_t* out) {
  constexpr int kVertexSize = TDX11Canvas::kVertexSize;
  static_assert(sizeof(TQuad) == 32 && sizeof(TColorRect) == 16);
#if defined(__SSE2__)
  // The four x and the four y apart, so each takes one subtraction and one division, and
  // back into pairs.
  const auto* points = reinterpret_cast<const float*>(&Points);
  const __m128 p01 = _mm_loadu_ps(points), p23 = _mm_loadu_ps(points + 4);
  const __m128 nxs = _mm_set1_ps(nx), nys = _mm_set1_ps(ny);
  const __m128 xs = _mm_div_ps(_mm_sub_ps(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)), nxs), nxs);
  const __m128 ys = _mm_div_ps(_mm_sub_ps(nys, _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1))), nys);
  const __m128 xy01 = _mm_unpacklo_ps(xs, ys), xy23 = _mm_unpackhi_ps(xs, ys);
  _mm_storel_pi(reinterpret_cast<__m64*>(out), xy01);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + kVertexSize), xy01);
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 2 * kVertexSize), xy23);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + 3 * kVertexSize), xy23);
  const __m128i rgba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&Colors));
  const __m128i ag = _mm_and_si128(rgba, _mm_set1_epi32(static_cast<int>(0xFF00FF00u)));
  const __m128i rb = _mm_and_si128(rgba, _mm_set1_epi32(0x00FF00FF));
  const __m128 bgra = _mm_castsi128_ps(_mm_or_si128(ag, _mm_or_si128(_mm_srli_epi32(rb, 16), _mm_slli_epi32(rb, 16))));
  _mm_store_ss(reinterpret_cast<float*>(out + 8), bgra);
  _mm_store_ss(reinterpret_cast<float*>(out + kVertexSize + 8), _mm_shuffle_ps(bgra, bgra, 1));
  _mm_store_ss(reinterpret_cast<float*>(out + 2 * kVertexSize + 8), _mm_shuffle_ps(bgra, bgra, 2));
  _mm_store_ss(reinterpret_cast<float*>(out + 3 * kVertexSize + 8), _mm_shuffle_ps(bgra, bgra, 3));
  __m128 uv01 = _mm_setzero_ps(), uv23 = _mm_setzero_ps();
  if (TexCoords) {
    const auto* uv = reinterpret_cast<const float*>(TexCoords);
    uv01 = _mm_loadu_ps(uv);
    uv23 = _mm_loadu_ps(uv + 4);
  }
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 12), uv01);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + kVertexSize + 12), uv01);
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 2 * kVertexSize + 12), uv23);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + 3 * kVertexSize + 12), uv23);
#else
  float p[8], t[8] = {};
  std::uint32_t c[4];
  std::memcpy(p, &Points, sizeof p);
  std::memcpy(c, &Colors, sizeof c);
  if (TexCoords) std::memcpy(t, TexCoords, sizeof t);
  for (int i = 0; i < 4; ++i, out += kVertexSize) {
    const float xy[2] = {(p[2 * i] - nx) / nx, (ny - p[2 * i + 1]) / ny};
    const std::uint32_t rgba = SwapRedBlue(c[i]);
    std::memcpy(out, xy, 8);
    std::memcpy(out + 8, &rgba, 4);
    std::memcpy(out + 12, t + 2 * i, 8);
  }
#endif
}

}  // namespace

TDX11Canvas::TDX11Canvas(TCustomDevice* ADevice) : TCustomCanvas(ADevice) {}

TDX11Canvas::~TDX11Canvas() { Finalize(); }

TDX11ShaderEffect* TDX11Canvas::EffectFor(TProgram Program) const {
  switch (Program) {
    case TProgram::Solid: return FEffectSolid.get();
    case TProgram::Textured: return FEffectTextured.get();
    case TProgram::TexturedL: return FEffectTexturedL.get();
    case TProgram::TexturedLA: return FEffectTexturedLA.get();
    case TProgram::TexturedA: return FEffectTexturedA.get();
    case TProgram::TexturedI: return FEffectTexturedI.get();
    default: return nullptr;
  }
}

bool TDX11Canvas::CreateResources() {
  ID3D11Device* device = FContext->Device();
  if (!device) return false;
  TFloatExceptionMask mask;
  const dx11_shaders::TProgramCode vs = dx11_shaders::VertexShader();
  const dx11_shaders::TProgramCode ps[] = {dx11_shaders::SolidPixelShader(),     dx11_shaders::TexturedPixelShader(),
                                           dx11_shaders::TexturedLPixelShader(), dx11_shaders::TexturedLAPixelShader(),
                                           dx11_shaders::TexturedAPixelShader(), dx11_shaders::TexturedIPixelShader()};
  std::unique_ptr<TDX11ShaderEffect>* effects[] = {&FEffectSolid,      &FEffectTextured,  &FEffectTexturedL,
                                                   &FEffectTexturedLA, &FEffectTexturedA, &FEffectTexturedI};
  for (int i = 0; i < 6; ++i) {
    auto effect = std::make_unique<TDX11ShaderEffect>(FContext);
    effect->SetVertexLayout(kVertexLayout, 3);
    effect->SetShaderCodes(vs.Code, static_cast<int>(vs.Length), ps[i].Code, static_cast<int>(ps[i].Length));
    if (!effect->Initialize()) return false;
    *effects[i] = std::move(effect);
  }
  D3D11_BUFFER_DESC bd;
  bd.ByteWidth = kMaxVertices * kVertexSize;
  bd.Usage = D3D11_USAGE_DYNAMIC;
  bd.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  bd.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  if (FAILED(device->CreateBuffer(&bd, nullptr, FVertexBuffer.ReleaseAndGetAddressOf()))) return false;
  bd.ByteWidth = kMaxIndices * 2;
  bd.BindFlags = D3D11_BIND_INDEX_BUFFER;
  if (FAILED(device->CreateBuffer(&bd, nullptr, FIndexBuffer.ReleaseAndGetAddressOf()))) return false;
  const bool level10 = FContext->FeatureLevel() >= D3D_FEATURE_LEVEL_10_0;
  D3D11_SAMPLER_DESC sd;
  sd.AddressU = sd.AddressV = sd.AddressW = D3D11_TEXTURE_ADDRESS_WRAP;
  sd.MaxAnisotropy = 1;
  sd.ComparisonFunc = D3D11_COMPARISON_NEVER;
  sd.MinLOD = level10 ? 0.0f : -FLT_MAX;
  sd.MaxLOD = level10 ? 0.0f : FLT_MAX;
  sd.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
  if (FAILED(device->CreateSamplerState(&sd, FPointSampler.ReleaseAndGetAddressOf()))) return false;
  sd.Filter = D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT;
  if (FAILED(device->CreateSamplerState(&sd, FLinearSampler.ReleaseAndGetAddressOf()))) return false;
  sd.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  sd.MinLOD = -FLT_MAX;
  sd.MaxLOD = FLT_MAX;
  if (FAILED(device->CreateSamplerState(&sd, FMipMapSampler.ReleaseAndGetAddressOf()))) return false;
  D3D11_RASTERIZER_DESC rd;
  rd.FillMode = D3D11_FILL_SOLID;
  rd.CullMode = D3D11_CULL_NONE;
  rd.FrontCounterClockwise = 0;
  rd.DepthClipEnable = 1;
  rd.ScissorEnable = 1;
  rd.MultisampleEnable = 1;
  rd.AntialiasedLineEnable = 0;
  if (FAILED(device->CreateRasterizerState(&rd, FRasterState.ReleaseAndGetAddressOf()))) return false;
  D3D11_DEPTH_STENCIL_DESC dd;
  dd.DepthEnable = 0;
  dd.StencilEnable = 0;
  if (FAILED(device->CreateDepthStencilState(&dd, FDepthStencilState.ReleaseAndGetAddressOf()))) return false;
  return true;
}

void TDX11Canvas::ReleaseResources() {
  TFloatExceptionMask mask;
  for (auto& pair : FBlendingStates)
    for (auto& s : pair) s = nullptr;
  FRasterState = nullptr;
  FDepthStencilState = nullptr;
  FVertexBuffer = nullptr;
  FIndexBuffer = nullptr;
  FPointSampler = FLinearSampler = FMipMapSampler = nullptr;
  for (auto* e : {&FEffectSolid, &FEffectTextured, &FEffectTexturedL, &FEffectTexturedLA, &FEffectTexturedA,
                  &FEffectTexturedI})
    e->reset();
  FActiveShaderEffect = nullptr;
}

bool TDX11Canvas::InitCanvas() {
  auto* context = Device() ? dynamic_cast<TDX11DeviceContext*>(Device()->Context()) : nullptr;
  if (!context) return false;
  FContext = context;
  FVertexArray.reset(new std::uint8_t[kMaxVertices * kVertexSize]);
  FIndexArray.reset(new std::uint16_t[kMaxIndices]);
  if (!CreateResources()) {
    ReleaseResources();
    FVertexArray.reset();
    FIndexArray.reset();
    FContext = nullptr;
    return false;
  }
  return true;
}

void TDX11Canvas::DoneCanvas() {
  // No batch outlives the arrays and the context: drawing checks them only for a new batch.
  ForgetBatch();
  FPaletteTexture.reset();
  ReleaseResources();
  FVertexArray.reset();
  FIndexArray.reset();
  FContext = nullptr;
}

bool TDX11Canvas::DeviceRestore() {
  if (!FContext || !FVertexArray) return false;
  if (CreateResources()) return true;
  ReleaseResources();
  return false;
}
void TDX11Canvas::DeviceRelease() { ReleaseResources(); }

bool TDX11Canvas::BeginDraw() {
  Reset();
  return true;
}

void TDX11Canvas::EndDraw() { Flush(); }

void TDX11Canvas::ForgetBatch() {
  FCurrentVertexCount = FCurrentIndexCount = 0;
  FActiveTopology = TTopology::Unknown;
  FActiveTexture = nullptr;
  FActiveProgram = TProgram::Unknown;
  FActiveShaderEffect = nullptr;
  FActiveBlendingEffect = TBlendingEffect::Unknown;
  FActivePremultipliedAlpha = false;
}

void TDX11Canvas::Reset() {
  TCustomCanvas::Reset();
  ForgetBatch();
  if (!FContext || !FContext->Context()) return;
  ID3D11DeviceContext* c = FContext->Context();
  TFloatExceptionMask mask;
  UINT count = 1;
  c->RSGetViewports(&count, &FViewport);
  if (count == 0) {
    FViewport = D3D11_VIEWPORT{};
    FNormalSize = {1, 1};
  } else {
    FNormalSize = {FViewport.Width / 2.0f, FViewport.Height / 2.0f};
  }
  FScissorRect = TIntRect(RoundToInt(FViewport.TopLeftX), RoundToInt(FViewport.TopLeftY), RoundToInt(FViewport.Width),
                          RoundToInt(FViewport.Height));
  c->RSSetState(FRasterState.Get());
  const D3D11_RECT r{FScissorRect.Left, FScissorRect.Top, FScissorRect.Right(), FScissorRect.Bottom()};
  c->RSSetScissorRects(1, &r);
  c->OMSetDepthStencilState(FDepthStencilState.Get(), 0);
  UnbindTextures();
  c->OMSetBlendState(nullptr, nullptr, 0xffffffff);
}

void TDX11Canvas::UnbindTextures() {
  ID3D11DeviceContext* c = FContext->Context();
  ID3D11ShaderResourceView* views[2] = {};
  ID3D11SamplerState* samplers[2] = {};
  c->PSSetShaderResources(0, 2, views);
  c->PSSetSamplers(0, 2, samplers);
}

ID3D11BlendState* TDX11Canvas::BlendStateFor(TBlendingEffect Effect, bool Premultiplied) {
  const int index = static_cast<int>(Effect);
  if (index <= 0 || index >= 9) return nullptr;
  ComPtr<ID3D11BlendState>& slot = FBlendingStates[index][Premultiplied ? 1 : 0];
  if (!slot) {
    TBlendFactors f;
    if (!BlendFactorsFor(Effect, Premultiplied, f)) return nullptr;
    D3D11_BLEND_DESC desc;
    D3D11_RENDER_TARGET_BLEND_DESC& rt = desc.RenderTarget[0];
    rt.BlendEnable = 1;
    rt.SrcBlend = f.Src;
    rt.DestBlend = f.Dest;
    rt.SrcBlendAlpha = f.SrcAlpha;
    rt.DestBlendAlpha = f.DestAlpha;
    rt.BlendOp = rt.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    rt.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    TFloatExceptionMask mask;
    FContext->Device()->CreateBlendState(&desc, slot.GetAddressOf());
  }
  return slot.Get();
}

void TDX11Canvas::BindSamplers() {
  ID3D11DeviceContext* c = FContext->Context();
  if (FActiveProgram == TProgram::TexturedI) {
    ID3D11SamplerState* s[2] = {FPointSampler.Get(), FPointSampler.Get()};
    c->PSSetSamplers(0, 2, s);
    return;
  }
  const TCanvasAttributes a = Attributes();
  ID3D11SamplerState* s[2] = {FPointSampler.Get(), nullptr};
  if (a.Contains(TCanvasAttribute::Antialias))
    s[0] = a.Contains(TCanvasAttribute::MipMapping) ? FMipMapSampler.Get() : FLinearSampler.Get();
  c->PSSetSamplers(0, 2, s);
}

// The program that draws Texture's pixel format.
inline TDX11Canvas::TProgram TDX11Canvas::TexturedProgramFor(const TCustomBaseTexture* Texture) {
  switch (Texture->PixelFormat()) {
    case TPixelFormat::L8:
    case TPixelFormat::L16: return TProgram::TexturedL;
    case TPixelFormat::A8L8:
    case TPixelFormat::A4L4: return TProgram::TexturedLA;
    case TPixelFormat::A8: return TProgram::TexturedA;
    case TPixelFormat::I8: return TProgram::TexturedI;
    default: return TProgram::Textured;
  }
}

inline bool TDX11Canvas::RequestBatch(TTopology Topology, TProgram Program, TCustomBaseTexture* Texture,
                                      TBlendingEffect Effect, int IndexCount, int VertexCount) {
  if (!FContext || !FVertexArray) return false;
  if (VertexCount > kMaxVertices || IndexCount > kMaxIndices) {
    LogText("Geometry passed to canvas is too big to be rendered.");
    return false;
  }
  if (Program == TProgram::Textured && Texture) Program = TexturedProgramFor(Texture);
  if (FCurrentVertexCount + VertexCount <= kMaxVertices && FCurrentIndexCount + IndexCount <= kMaxIndices &&
      Topology == FActiveTopology && Program == FActiveProgram && Effect == FActiveBlendingEffect &&
      Texture == FActiveTexture)
    return true;
  StartBatch(Topology, Program, Texture, Effect);
  return true;
}

void TDX11Canvas::StartBatch(TTopology Topology, TProgram Program, TCustomBaseTexture* Texture, TBlendingEffect Effect) {
  ID3D11DeviceContext* c = FContext->Context();
  // One bracket for the flush and the new state: a new batch starts for most draws.
  TFloatExceptionMask mask;
  if (c) FlushMasked();
  const bool premultiplied = Texture && Texture->PremultipliedAlpha();
  c->OMSetBlendState(BlendStateFor(Effect, premultiplied), nullptr, 0xffffffff);
  FActiveProgram = Program;
  if (Texture) {
    Texture->Bind(0);
    if (Program == TProgram::TexturedI && FPaletteTexture) FPaletteTexture->Bind(1);
    BindSamplers();
  } else {
    UnbindTextures();
  }
  FActiveShaderEffect = EffectFor(Program);
  if (!FActiveShaderEffect || !FActiveShaderEffect->ActivateMasked()) LogText("Shader effect could not be activated.");
  FActiveTopology = Topology;
  FActiveTexture = Texture;
  FActiveBlendingEffect = Effect;
  FActivePremultipliedAlpha = premultiplied;
}

void TDX11Canvas::AddVertex(const TPoint2f& Position, TIntColor Color, const TPoint2f& TexCoord) {
  float v[5];
  v[0] = (Position.X - FNormalSize.X) / FNormalSize.X;
  v[1] = (FNormalSize.Y - Position.Y) / FNormalSize.Y;
  const TIntColor rgba = SwapRedBlue(Color);
  std::memcpy(&v[2], &rgba, 4);
  v[3] = TexCoord.X;
  v[4] = TexCoord.Y;
  std::memcpy(FVertexArray.get() + std::size_t(FCurrentVertexCount) * kVertexSize, v, kVertexSize);
  ++FCurrentVertexCount;
}

void TDX11Canvas::DrawIndexedTriangles(const TPoint2f* Vertices, const TIntColor* Colors, const std::uint32_t* Indices,
                                       int VertexCount, int TriangleCount, TBlendingEffect BlendingEffect) {
  DrawTexturedTriangles(nullptr, Vertices, nullptr, Colors, Indices, VertexCount, TriangleCount, BlendingEffect);
}

void TDX11Canvas::DrawTexturedTriangles(TCustomBaseTexture* Texture, const TPoint2f* Vertices, const TPoint2f* TexCoords,
                                        const TIntColor* Colors, const std::uint32_t* Indices, int VertexCount,
                                        int TriangleCount, TBlendingEffect BlendingEffect) {
  if (VertexCount <= 0 || TriangleCount <= 0 || !Vertices || !Colors || !Indices) return;
  // Without a texture the geometry is drawn in its vertex colours.
  const bool textured = TexCoords && Texture;
  // A triangle count too large for the batch must not wrap into a small index count.
  const int indexCount = TriangleCount > kMaxIndices / 3 ? kMaxIndices + 1 : TriangleCount * 3;
  if (!RequestBatch(TTopology::Triangles, textured ? TProgram::Textured : TProgram::Solid, textured ? Texture : nullptr,
                    BlendingEffect, indexCount, VertexCount))
    return;
  WriteIndices(Indices, indexCount, VertexCount, static_cast<std::uint32_t>(FCurrentVertexCount),
               FIndexArray.get() + FCurrentIndexCount);
  FCurrentIndexCount += indexCount;
  WriteVertices(Vertices, Colors, textured ? TexCoords : nullptr, VertexCount, FNormalSize.X, FNormalSize.Y,
                FVertexArray.get() + std::size_t(FCurrentVertexCount) * kVertexSize);
  FCurrentVertexCount += VertexCount;
}

inline void TDX11Canvas::AppendQuad(const TQuad& Points, const TQuad* TexCoords, const TColorRect& Colors) {
  // The triangles (0, 1, 2) and (2, 3, 0) after the batch's vertices so far, as 16-bit lanes
  // of two words; the batch's vertex count stays below 2^16 - 4, so no lane carries.
  const std::uint64_t base = static_cast<std::uint64_t>(FCurrentVertexCount);
  const std::uint64_t first = base * 0x0001000100010001u + 0x0002000200010000u;
  const std::uint32_t second = static_cast<std::uint32_t>(base * 0x00010001u + 0x00000003u);
  std::uint16_t* indices = FIndexArray.get() + FCurrentIndexCount;
  std::memcpy(indices, &first, 8);
  std::memcpy(indices + 4, &second, 4);
  FCurrentIndexCount += 6;
  WriteQuadVertices(Points, Colors, TexCoords, FNormalSize.X, FNormalSize.Y,
                    FVertexArray.get() + std::size_t(FCurrentVertexCount) * kVertexSize);
  FCurrentVertexCount += 4;
}

// A quad that joins the batch touches no state and calls nothing; one that starts a batch
// goes through here.
void TDX11Canvas::AppendQuadInNewBatch(TProgram Program, TCustomBaseTexture* Texture, const TQuad& Points,
                                       const TQuad* TexCoords, const TColorRect& Colors,
                                       TBlendingEffect BlendingEffect) {
  if (!FContext || !FVertexArray) return;
  StartBatch(TTopology::Triangles, Program, Texture, BlendingEffect);
  AppendQuad(Points, TexCoords, Colors);
}

void TDX11Canvas::DrawQuad(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords,
                           const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  const bool textured = TexCoords && Texture;
  if (!textured) {
    Texture = nullptr;
    TexCoords = nullptr;
  }
  const TProgram program = textured ? TexturedProgramFor(Texture) : TProgram::Solid;
  // A batch in progress has a context and arrays (DoneCanvas ends it), so they need no check.
  if (FCurrentVertexCount + 4 <= kMaxVertices && FCurrentIndexCount + 6 <= kMaxIndices &&
      FActiveTopology == TTopology::Triangles && program == FActiveProgram && BlendingEffect == FActiveBlendingEffect &&
      Texture == FActiveTexture) {
    AppendQuad(Points, TexCoords, Colors);
    return;
  }
  AppendQuadInNewBatch(program, Texture, Points, TexCoords, Colors, BlendingEffect);
}

void TDX11Canvas::PutPixel(const TPoint2f& Point, TIntColor Color) {
  if (!RequestBatch(TTopology::Points, TProgram::Solid, nullptr, TBlendingEffect::Normal, 0, 1)) return;
  AddVertex(Point2f(Point.X + 0.5f, Point.Y + 0.5f), Color, ZeroPoint2f);
}

void TDX11Canvas::Line(const TPoint2f& SrcPoint, const TPoint2f& DestPoint, const TColorPair& Color) {
  if (!RequestBatch(TTopology::Lines, TProgram::Solid, nullptr, TBlendingEffect::Normal, 0, 2)) return;
  AddVertex(Point2f(SrcPoint.X + 0.5f, SrcPoint.Y + 0.5f), Color.First, ZeroPoint2f);
  AddVertex(Point2f(DestPoint.X + 0.5f, DestPoint.Y + 0.5f), Color.Second, ZeroPoint2f);
}

void TDX11Canvas::Flush() {
  if (!FContext || !FContext->Context()) return;
  TFloatExceptionMask mask;
  FlushMasked();
}

void TDX11Canvas::FlushMasked() {
  ID3D11DeviceContext* c = FContext->Context();
  if (FCurrentVertexCount > 0 && FVertexBuffer && FIndexBuffer) {
    D3D11_MAPPED_SUBRESOURCE m;
    bool ok = SUCCEEDED(c->Map(FVertexBuffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m));
    if (ok) {
      std::memcpy(m.pData, FVertexArray.get(), std::size_t(FCurrentVertexCount) * kVertexSize);
      c->Unmap(FVertexBuffer.Get(), 0);
    }
    if (ok) {
      ok = SUCCEEDED(c->Map(FIndexBuffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m));
      if (ok) {
        std::memcpy(m.pData, FIndexArray.get(), std::size_t(FCurrentIndexCount) * 2);
        c->Unmap(FIndexBuffer.Get(), 0);
      }
    }
    if (ok) {
      ID3D11Buffer* buffers[] = {FVertexBuffer.Get()};
      const UINT stride = kVertexSize, offset = 0;
      c->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
      if (FActiveTopology == TTopology::Points || FActiveTopology == TTopology::Lines) {
        c->IASetPrimitiveTopology(FActiveTopology == TTopology::Points ? D3D11_PRIMITIVE_TOPOLOGY_POINTLIST
                                                                       : D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
        c->Draw(FCurrentVertexCount, 0);
      } else {
        c->IASetIndexBuffer(FIndexBuffer.Get(), DXGI_FORMAT_R16_UINT, 0);
        c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        c->DrawIndexed(FCurrentIndexCount, 0, 0);
      }
      NextDrawCall();
    }
  }
  UnbindTextures();
  if (FActiveShaderEffect) FActiveShaderEffect->DeactivateMasked();
  FCurrentVertexCount = FCurrentIndexCount = 0;
  FActiveTopology = TTopology::Unknown;
  FActiveProgram = TProgram::Unknown;
  FActiveBlendingEffect = TBlendingEffect::Unknown;
  FActiveTexture = nullptr;
}

void TDX11Canvas::SetClipRect(const TIntRect& Value) {
  if (Value == FScissorRect) return;
  FScissorRect = Value;
  if (!FContext || !FContext->Context()) return;
  Flush();
  TFloatExceptionMask mask;
  const D3D11_RECT r{Value.Left, Value.Top, Value.Right(), Value.Bottom()};
  FContext->Context()->RSSetScissorRects(1, &r);
}

void TDX11Canvas::UpdateAttributes() { Flush(); }

bool TDX11Canvas::SetPalette(const TIntColorPalette& Palette) {
  if (!FPaletteTexture) {
    auto* provider = Device() ? dynamic_cast<TGraphicsDeviceProvider*>(Device()->Provider()) : nullptr;
    if (!provider) return false;
    auto texture = provider->CreateLockableTexture(Device(), false);
    if (!texture) return false;
    texture->SetWidth(256);
    texture->SetHeight(1);
    texture->SetPixelFormat(TPixelFormat::A8R8G8B8);
    texture->SetDynamicTexture(true);
    if (!texture->Initialize()) return false;
    FPaletteTexture = std::move(texture);
  }
  Flush();
  TLockedPixels locked;
  if (!FPaletteTexture->Lock(locked)) return false;
  std::memcpy(locked.Bits, Palette.data(), sizeof(TIntColor) * 256);
  return FPaletteTexture->Unlock();
}

void TDX11Canvas::ResetPalette() {
  Flush();
  FPaletteTexture.reset();
}

}  // namespace nuvek
