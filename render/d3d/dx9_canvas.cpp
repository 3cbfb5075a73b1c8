#include "render/d3d/dx9_canvas.h"

#include <algorithm>
#include <cstring>

#include "render/device.h"
#include "render/float_exceptions.h"
#include "render/texture.h"

namespace nuvek {

namespace {

struct TBlendFactors {
  D3DBLEND Src, Dest;
};

// (source, destination) per effect; alpha takes the same factors. None copies the source,
// as on Direct3D 11, so both backends draw the same picture.
TBlendFactors BlendFactorsFor(TBlendingEffect Effect, bool Premultiplied) {
  const D3DBLEND alphaOrOne = Premultiplied ? D3DBLEND_ONE : D3DBLEND_SRCALPHA;
  switch (Effect) {
    case TBlendingEffect::Normal: return {alphaOrOne, D3DBLEND_INVSRCALPHA};
    case TBlendingEffect::Shadow: return {D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA};
    case TBlendingEffect::Add: return {alphaOrOne, D3DBLEND_ONE};
    case TBlendingEffect::Multiply: return {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR};
    case TBlendingEffect::InverseMultiply: return {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR};
    case TBlendingEffect::SourceColor: return {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR};
    case TBlendingEffect::SourceColorAdd: return {D3DBLEND_SRCCOLOR, D3DBLEND_ONE};
    default: return {D3DBLEND_ONE, D3DBLEND_ZERO};
  }
}

}  // namespace

TDX9Canvas::TDX9Canvas(TCustomDevice* ADevice) : TCustomCanvas(ADevice) {}

TDX9Canvas::~TDX9Canvas() { Finalize(); }

bool TDX9Canvas::CreateBuffers() {
  IDirect3DDevice9* device = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!device) return false;
  TFloatExceptionMask mask;
  if (FAILED(device->CreateVertexBuffer(UINT(FMaxAllowedVertices) * sizeof(TVertexRecord),
                                        D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kVertexFormat, D3DPOOL_DEFAULT,
                                        FVertexBuffer.ReleaseAndGetAddressOf(), nullptr)))
    return false;
  return SUCCEEDED(device->CreateIndexBuffer(UINT(FMaxAllowedIndices) * 2, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                             D3DFMT_INDEX16, D3DPOOL_DEFAULT, FIndexBuffer.ReleaseAndGetAddressOf(),
                                             nullptr));
}

void TDX9Canvas::ReleaseBuffers() {
  TFloatExceptionMask mask;
  FVertexBuffer = nullptr;
  FIndexBuffer = nullptr;
}

bool TDX9Canvas::InitCanvas() {
  auto* context = Device() ? dynamic_cast<TDX9DeviceContext*>(Device()->Context()) : nullptr;
  if (!context || !context->Direct3DDevice()) return false;
  FContext = context;
  const D3DCAPS9& caps = context->Caps();
  FMaxAllowedVertices = int(std::min<DWORD>(caps.MaxVertexIndex, kVertexLimit));
  FMaxAllowedIndices = FMaxAllowedVertices;
  FMaxAllowedPrimitives = int(std::min<DWORD>(caps.MaxPrimitiveCount, kPrimitiveLimit));
  FVertexArray.assign(std::size_t(FMaxAllowedVertices), TVertexRecord{{0, 0, 0}, 1.0f, 0, 0, 0});
  FIndexArray.assign(std::size_t(FMaxAllowedIndices), 0);
  if (FMaxAllowedVertices < 1 || FMaxAllowedPrimitives < 1 || !CreateBuffers()) {
    DoneCanvas();
    return false;
  }
  return true;
}

void TDX9Canvas::DoneCanvas() {
  // No batch outlives the arrays and the context: a quad checks them only for a new batch.
  ForgetBatch();
  ReleaseBuffers();
  FVertexArray = {};
  FIndexArray = {};
  FContext = nullptr;
}

bool TDX9Canvas::DeviceRestore() {
  if (!FContext || FVertexArray.empty()) return false;
  if (CreateBuffers()) return true;
  ReleaseBuffers();
  return false;
}

void TDX9Canvas::DeviceRelease() { ReleaseBuffers(); }

bool TDX9Canvas::BeginDraw() {
  Reset();
  return true;
}

void TDX9Canvas::EndDraw() { Flush(); }

void TDX9Canvas::ForgetBatch() {
  FCurrentVertexCount = FCurrentIndexCount = FCurrentPrimitiveCount = 0;
  FActiveTopology = TTopology::Unknown;
  FActiveBlendingEffect = TBlendingEffect::Unknown;
  FActiveTexture = nullptr;
  FActivePremultipliedAlpha = false;
}

void TDX9Canvas::Reset() {
  TCustomCanvas::Reset();
  ForgetBatch();
  IDirect3DDevice9* d = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!d) return;
  TFloatExceptionMask mask;
  d->SetPixelShader(nullptr);
  d->SetRenderState(D3DRS_LIGHTING, 0);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  d->SetRenderState(D3DRS_FOGENABLE, 0);
  d->SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, 1);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  d->SetRenderState(D3DRS_ALPHAREF, 1);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
}

void TDX9Canvas::SetBlendFactors(TBlendingEffect Effect, bool Premultiplied) {
  IDirect3DDevice9* d = FContext->Direct3DDevice();
  const TBlendFactors f = BlendFactorsFor(Effect, Premultiplied);
  d->SetRenderState(D3DRS_SRCBLEND, f.Src);
  d->SetRenderState(D3DRS_DESTBLEND, f.Dest);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

bool TDX9Canvas::RequestBatch(TTopology Topology, int VertexCount, TCustomBaseTexture* Texture, TBlendingEffect Effect,
                              int IndexCount, int PrimitiveCount) {
  if (!FContext || !FContext->Direct3DDevice() || FVertexArray.empty()) return false;
  // Too big for any batch: dropped without a message.
  if (VertexCount > FMaxAllowedVertices || IndexCount > FMaxAllowedIndices || PrimitiveCount > FMaxAllowedPrimitives)
    return false;
  if (FCurrentVertexCount + VertexCount <= FMaxAllowedVertices &&
      FCurrentIndexCount + IndexCount <= FMaxAllowedIndices &&
      FCurrentPrimitiveCount + PrimitiveCount <= FMaxAllowedPrimitives && Topology == FActiveTopology &&
      Texture == FActiveTexture && Effect == FActiveBlendingEffect)
    return true;
  // One bracket for the flush and the new state: a new batch starts for most draws.
  TFloatExceptionMask mask;
  FlushMasked(FContext->Direct3DDevice());
  const bool premultiplied = Texture && Texture->PremultipliedAlpha();
  if (Effect != FActiveBlendingEffect || premultiplied != FActivePremultipliedAlpha)
    SetBlendFactors(Effect, premultiplied);
  if (Texture)
    Texture->Bind(0);
  else
    FContext->Direct3DDevice()->SetTexture(0, nullptr);
  FActiveTopology = Topology;
  FActiveBlendingEffect = Effect;
  FActiveTexture = Texture;
  FActivePremultipliedAlpha = premultiplied;
  return true;
}

void TDX9Canvas::AddVertex(float X, float Y, TIntColor Color) {
  TVertexRecord& v = FVertexArray[std::size_t(FCurrentVertexCount++)];
  v.Vertex[0] = X;
  v.Vertex[1] = Y;
  v.Color = Color;
  v.U = v.V = 0.0f;
}

void TDX9Canvas::PutPixel(const TPoint2f& Point, TIntColor Color) {
  if (!RequestBatch(TTopology::Points, 1, nullptr, TBlendingEffect::Normal, 0, 1)) return;
  AddVertex(Point.X, Point.Y, Color);
  ++FCurrentPrimitiveCount;
}

void TDX9Canvas::Line(const TPoint2f& SrcPoint, const TPoint2f& DestPoint, const TColorPair& Color) {
  if (!RequestBatch(TTopology::Lines, 2, nullptr, TBlendingEffect::Normal, 0, 1)) return;
  AddVertex(SrcPoint.X, SrcPoint.Y, Color.First);
  AddVertex(DestPoint.X, DestPoint.Y, Color.Second);
  ++FCurrentPrimitiveCount;
}

void TDX9Canvas::DrawIndexedTriangles(const TPoint2f* Vertices, const TIntColor* Colors, const std::uint32_t* Indices,
                                      int VertexCount, int TriangleCount, TBlendingEffect BlendingEffect) {
  DrawTexturedTriangles(nullptr, Vertices, nullptr, Colors, Indices, VertexCount, TriangleCount, BlendingEffect);
}

void TDX9Canvas::DrawTexturedTriangles(TCustomBaseTexture* Texture, const TPoint2f* Vertices, const TPoint2f* TexCoords,
                                       const TIntColor* Colors, const std::uint32_t* Indices, int VertexCount,
                                       int TriangleCount, TBlendingEffect BlendingEffect) {
  if (VertexCount <= 0 || TriangleCount <= 0 || !Vertices || !Colors || !Indices) return;
  const bool textured = TexCoords && Texture;
  // A triangle count too large for a batch must not wrap into a small index count.
  const int indexCount = TriangleCount > FMaxAllowedIndices / 3 ? FMaxAllowedIndices + 1 : TriangleCount * 3;
  if (!RequestBatch(TTopology::Triangles, VertexCount, textured ? Texture : nullptr, BlendingEffect, indexCount,
                    TriangleCount))
    return;
  const int base = FCurrentVertexCount;
  for (int i = 0; i < indexCount; ++i) {
    // An index outside the call's vertices would read another call's geometry: clamp it.
    const std::uint32_t index = Indices[i] < std::uint32_t(VertexCount) ? Indices[i] : 0;
    FIndexArray[std::size_t(FCurrentIndexCount++)] = static_cast<std::uint16_t>(index + base);
  }
  // Shifted by half a pixel so that triangle edges fall on pixel edges (centres are at
  // integers here); premultiplied textures take premultiplied vertex colours.
  const bool premultiply = textured && Texture->PremultipliedAlpha();
  TVertexRecord* out = FVertexArray.data() + FCurrentVertexCount;
  for (int i = 0; i < VertexCount; ++i, ++out) {
    out->Vertex[0] = Vertices[i].X - 0.5f;
    out->Vertex[1] = Vertices[i].Y - 0.5f;
    out->Color = premultiply ? PremultiplyColor(Colors[i]) : Colors[i];
    out->U = textured ? TexCoords[i].X : 0.0f;
    out->V = textured ? TexCoords[i].Y : 0.0f;
  }
  FCurrentVertexCount += VertexCount;
  FCurrentPrimitiveCount += TriangleCount;
}

// The bytes of DrawTexturedTriangles for the corners in order with the indices {0, 1, 2,
// 2, 3, 0}, written directly: most of a frame's primitives are quads.
inline void TDX9Canvas::AppendQuad(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords,
                                   const TColorRect& Colors) {
  const auto base = static_cast<std::uint16_t>(FCurrentVertexCount);
  std::uint16_t* indices = FIndexArray.data() + FCurrentIndexCount;
  indices[0] = base;
  indices[1] = std::uint16_t(base + 1);
  indices[2] = indices[3] = std::uint16_t(base + 2);
  indices[4] = std::uint16_t(base + 3);
  indices[5] = base;
  // The corners lie in the quad in the order the triangles take them.
  static_assert(sizeof(TQuad) == 32 && sizeof(TColorRect) == 16);
  float xy[8], uv[8] = {};
  std::uint32_t colors[4];
  std::memcpy(xy, &Points, sizeof xy);
  std::memcpy(colors, &Colors, sizeof colors);
  if (Texture) {
    std::memcpy(uv, TexCoords, sizeof uv);
    if (Texture->PremultipliedAlpha())
      for (std::uint32_t& c : colors) c = PremultiplyColor(c);
  }
  TVertexRecord* out = FVertexArray.data() + FCurrentVertexCount;
  for (int i = 0; i < 4; ++i) {
    out[i].Vertex[0] = xy[2 * i] - 0.5f;
    out[i].Vertex[1] = xy[2 * i + 1] - 0.5f;
    out[i].Color = colors[i];
    out[i].U = uv[2 * i];
    out[i].V = uv[2 * i + 1];
  }
  FCurrentVertexCount += 4;
  FCurrentIndexCount += 6;
  FCurrentPrimitiveCount += 2;
}

// A quad that joins the batch calls nothing; one that starts a batch goes through here.
void TDX9Canvas::AppendQuadInNewBatch(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords,
                                      const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  if (RequestBatch(TTopology::Triangles, 4, Texture, BlendingEffect, 6, 2)) AppendQuad(Texture, Points, TexCoords, Colors);
}

void TDX9Canvas::DrawQuad(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords,
                          const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  if (!TexCoords) Texture = nullptr;
  // A batch in progress has a context and arrays (DoneCanvas ends it); the device may have
  // gone, and then the quad is dropped as RequestBatch drops it.
  if (FCurrentVertexCount + 4 <= FMaxAllowedVertices && FCurrentIndexCount + 6 <= FMaxAllowedIndices &&
      FCurrentPrimitiveCount + 2 <= FMaxAllowedPrimitives && FActiveTopology == TTopology::Triangles &&
      Texture == FActiveTexture && BlendingEffect == FActiveBlendingEffect && FContext->Direct3DDevice()) {
    AppendQuad(Texture, Points, TexCoords, Colors);
    return;
  }
  AppendQuadInNewBatch(Texture, Points, TexCoords, Colors, BlendingEffect);
}

void TDX9Canvas::Flush() {
  IDirect3DDevice9* d = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!d) return;
  TFloatExceptionMask mask;
  FlushMasked(d);
}

void TDX9Canvas::FlushMasked(IDirect3DDevice9* d) {
  if (FCurrentVertexCount > 0 && FCurrentPrimitiveCount > 0 && FVertexBuffer && FIndexBuffer) {
    void* p = nullptr;
    bool ok = SUCCEEDED(FVertexBuffer->Lock(0, UINT(FCurrentVertexCount) * sizeof(TVertexRecord), &p, D3DLOCK_DISCARD));
    if (ok) {
      std::memcpy(p, FVertexArray.data(), std::size_t(FCurrentVertexCount) * sizeof(TVertexRecord));
      FVertexBuffer->Unlock();
    }
    if (ok && FCurrentIndexCount > 0) {
      ok = SUCCEEDED(FIndexBuffer->Lock(0, UINT(FCurrentIndexCount) * 2, &p, D3DLOCK_DISCARD));
      if (ok) {
        std::memcpy(p, FIndexArray.data(), std::size_t(FCurrentIndexCount) * 2);
        FIndexBuffer->Unlock();
      }
    }
    if (ok) {
      d->SetStreamSource(0, FVertexBuffer.Get(), 0, sizeof(TVertexRecord));
      d->SetIndices(FIndexBuffer.Get());
      d->SetVertexShader(nullptr);
      d->SetFVF(kVertexFormat);
      switch (FActiveTopology) {
        case TTopology::Points: d->DrawPrimitive(D3DPT_POINTLIST, 0, UINT(FCurrentPrimitiveCount)); break;
        case TTopology::Lines: d->DrawPrimitive(D3DPT_LINELIST, 0, UINT(FCurrentPrimitiveCount)); break;
        default:
          d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(FCurrentVertexCount), 0,
                                  UINT(FCurrentPrimitiveCount));
          break;
      }
      NextDrawCall();
    }
  }
  FCurrentVertexCount = FCurrentIndexCount = FCurrentPrimitiveCount = 0;
  FActiveTopology = TTopology::Unknown;
  FActiveBlendingEffect = TBlendingEffect::Unknown;
  FActiveTexture = nullptr;
  d->SetTexture(0, nullptr);
}

void TDX9Canvas::UpdateAttributes() {
  Flush();
  IDirect3DDevice9* d = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!d) return;
  TFloatExceptionMask mask;
  const TCanvasAttributes a = Attributes();
  const DWORD filter = a.Contains(TCanvasAttribute::Antialias) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  d->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, a.Contains(TCanvasAttribute::MipMapping) ? D3DTEXF_LINEAR : D3DTEXF_NONE);
}

TIntRect TDX9Canvas::GetClipRect() {
  IDirect3DDevice9* d = FContext ? FContext->Direct3DDevice() : nullptr;
  D3DVIEWPORT9 vp;
  TFloatExceptionMask mask;
  if (!d || FAILED(d->GetViewport(&vp))) return ZeroIntRect;
  return TIntRect(std::int32_t(vp.X), std::int32_t(vp.Y), std::int32_t(vp.Width), std::int32_t(vp.Height));
}

void TDX9Canvas::SetClipRect(const TIntRect& Value) {
  IDirect3DDevice9* d = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!d) return;
  // A viewport starts at or after the origin and is never negative in size.
  const std::int64_t left = std::max<std::int64_t>(Value.Left, 0), top = std::max<std::int64_t>(Value.Top, 0);
  const std::int64_t right = std::max<std::int64_t>(std::int64_t(Value.Left) + Value.Width, left);
  const std::int64_t bottom = std::max<std::int64_t>(std::int64_t(Value.Top) + Value.Height, top);
  TFloatExceptionMask mask;
  D3DVIEWPORT9 vp;
  if (FAILED(d->GetViewport(&vp))) return;
  D3DVIEWPORT9 wanted = vp;
  wanted.X = DWORD(std::min<std::int64_t>(left, 0xFFFFFFFF));
  wanted.Y = DWORD(std::min<std::int64_t>(top, 0xFFFFFFFF));
  wanted.Width = DWORD(std::min<std::int64_t>(right - left, 0xFFFFFFFF));
  wanted.Height = DWORD(std::min<std::int64_t>(bottom - top, 0xFFFFFFFF));
  if (wanted == vp) return;
  Flush();
  d->SetViewport(&wanted);
}

}  // namespace nuvek
