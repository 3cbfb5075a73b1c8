#pragma once

// The Direct3D 9 canvas: batches the renderer's triangles, lines and points in system
// memory as pre-transformed vertices and submits them through one dynamic vertex and one
// dynamic index buffer with the fixed-function pipeline.

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "render/canvas.h"
#include "render/d3d/dx9_context.h"

namespace nuvek {

class TDX9Canvas : public TCustomCanvas {
 public:
  // Flexible vertex format XYZRHW | DIFFUSE | TEX1.
  struct TVertexRecord {
    float Vertex[3];  // X, Y in pixels; Z always 0
    float Rhw;        // always 1.0
    std::uint32_t Color;  // TIntColor as it is (ARGB)
    float U, V;
  };
  static_assert(sizeof(TVertexRecord) == 28);
  static constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  static constexpr int kVertexLimit = 4096;
  static constexpr int kPrimitiveLimit = 3072;

  enum class TTopology { Unknown, Points, Lines, Triangles };

  explicit TDX9Canvas(TCustomDevice* ADevice);
  ~TDX9Canvas() override;

  // The device's viewport (zero without a device).
  TIntRect GetClipRect() override;
  // Sets the viewport (keeping its depth range) when it differs; parts left of or above
  // the target's origin are cut off, as a viewport cannot start there.
  void SetClipRect(const TIntRect& Value) override;
  void PutPixel(const TPoint2f& Point, TIntColor Color) override;
  void Line(const TPoint2f& SrcPoint, const TPoint2f& DestPoint, const TColorPair& Color) override;
  void DrawIndexedTriangles(const TPoint2f* Vertices, const TIntColor* Colors, const std::uint32_t* Indices,
                            int VertexCount, int TriangleCount, TBlendingEffect BlendingEffect) override;
  void DrawTexturedTriangles(TCustomBaseTexture* Texture, const TPoint2f* Vertices, const TPoint2f* TexCoords,
                             const TIntColor* Colors, const std::uint32_t* Indices, int VertexCount,
                             int TriangleCount, TBlendingEffect BlendingEffect) override;
  void DrawQuad(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords, const TColorRect& Colors,
                TBlendingEffect BlendingEffect) override;
  void Flush() override;
  void Reset() override;

  using TCustomCanvas::Line;
  using TCustomCanvas::PutPixel;

  int MaxAllowedVertices() const { return FMaxAllowedVertices; }
  int MaxAllowedIndices() const { return FMaxAllowedIndices; }
  int MaxAllowedPrimitives() const { return FMaxAllowedPrimitives; }

 protected:
  bool InitCanvas() override;
  void DoneCanvas() override;
  bool BeginDraw() override;
  void EndDraw() override;
  bool DeviceRestore() override;
  void DeviceRelease() override;
  void UpdateAttributes() override;

 private:
  bool CreateBuffers();
  void ReleaseBuffers();
  // Makes room for the geometry and applies its state; false when it is too big to draw.
  bool RequestBatch(TTopology Topology, int VertexCount, TCustomBaseTexture* Texture, TBlendingEffect Effect,
                    int IndexCount, int PrimitiveCount);
  // Flush inside a bracket of masked exceptions that the caller holds, with a device.
  void FlushMasked(IDirect3DDevice9* Device);
  // Drops the batch and its state without submitting anything.
  void ForgetBatch();
  // Writes a quad into the batch, which has room for it; Texture is null for a solid quad.
  inline void AppendQuad(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords,
                         const TColorRect& Colors);
  void AppendQuadInNewBatch(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords,
                            const TColorRect& Colors, TBlendingEffect BlendingEffect);
  void SetBlendFactors(TBlendingEffect Effect, bool Premultiplied);
  void AddVertex(float X, float Y, TIntColor Color);

  TDX9DeviceContext* FContext = nullptr;
  ComPtr<IDirect3DVertexBuffer9> FVertexBuffer;
  ComPtr<IDirect3DIndexBuffer9> FIndexBuffer;
  std::vector<TVertexRecord> FVertexArray;
  std::vector<std::uint16_t> FIndexArray;
  int FMaxAllowedVertices = 0;
  int FMaxAllowedIndices = 0;
  int FMaxAllowedPrimitives = 0;
  int FCurrentVertexCount = 0;
  int FCurrentIndexCount = 0;
  int FCurrentPrimitiveCount = 0;
  TTopology FActiveTopology = TTopology::Unknown;
  TCustomBaseTexture* FActiveTexture = nullptr;
  TBlendingEffect FActiveBlendingEffect = TBlendingEffect::Unknown;
  bool FActivePremultipliedAlpha = false;
};

}  // namespace nuvek
