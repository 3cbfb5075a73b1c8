#pragma once

// The Direct3D 11 canvas: batches the renderer's triangles, lines and points in system
// memory and submits them through one dynamic vertex and one dynamic index buffer.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/d3d11/d3d11.h"
#include "render/canvas.h"
#include "render/d3d/dx11_context.h"
#include "render/d3d/dx11_shader_effect.h"

namespace nuvek {

class TCustomLockableTexture;

class TDX11Canvas : public TCustomCanvas {
 public:
  static constexpr int kMaxVertices = 8192;
  static constexpr int kMaxIndices = 8192;
  static constexpr int kVertexSize = 20;

  enum class TTopology { Unknown, Points, Lines, Triangles };
  enum class TProgram { Unknown, Solid, Textured, TexturedL, TexturedLA, TexturedA, TexturedI };

  explicit TDX11Canvas(TCustomDevice* ADevice);
  ~TDX11Canvas() override;

  TIntRect GetClipRect() override { return FScissorRect; }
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
  bool SetPalette(const TIntColorPalette& Palette) override;
  void ResetPalette() override;

  using TCustomCanvas::Line;
  using TCustomCanvas::PutPixel;

 protected:
  bool InitCanvas() override;
  void DoneCanvas() override;
  bool BeginDraw() override;
  void EndDraw() override;
  bool DeviceRestore() override;
  void DeviceRelease() override;
  void UpdateAttributes() override;

 private:
  bool CreateResources();
  void ReleaseResources();
  TDX11ShaderEffect* EffectFor(TProgram Program) const;
  ID3D11BlendState* BlendStateFor(TBlendingEffect Effect, bool Premultiplied);
  // Makes room for the geometry and applies its state; false when it cannot be drawn.
  // Called for every primitive, so inline; a new batch goes through StartBatch.
  inline bool RequestBatch(TTopology Topology, TProgram Program, TCustomBaseTexture* Texture, TBlendingEffect Effect,
                           int IndexCount, int VertexCount);
  // Drops the batch and the state it was started with, without submitting anything.
  void ForgetBatch();
  static inline TProgram TexturedProgramFor(const TCustomBaseTexture* Texture);
  // Writes a quad into the batch, which has room for it.
  inline void AppendQuad(const TQuad& Points, const TQuad* TexCoords, const TColorRect& Colors);
  void AppendQuadInNewBatch(TProgram Program, TCustomBaseTexture* Texture, const TQuad& Points,
                            const TQuad* TexCoords, const TColorRect& Colors, TBlendingEffect BlendingEffect);
  // Flush inside a bracket of masked exceptions that the caller holds, with a context.
  void FlushMasked();
  // Flushes the batch and applies the state of a new one.
  void StartBatch(TTopology Topology, TProgram Program, TCustomBaseTexture* Texture, TBlendingEffect Effect);
  void UnbindTextures();
  void BindSamplers();
  void AddVertex(const TPoint2f& Position, TIntColor Color, const TPoint2f& TexCoord);

  TDX11DeviceContext* FContext = nullptr;
  std::unique_ptr<TDX11ShaderEffect> FEffectSolid, FEffectTextured, FEffectTexturedL, FEffectTexturedLA,
      FEffectTexturedA, FEffectTexturedI;
  ComPtr<ID3D11RasterizerState> FRasterState;
  ComPtr<ID3D11DepthStencilState> FDepthStencilState;
  ComPtr<ID3D11SamplerState> FPointSampler, FLinearSampler, FMipMapSampler;
  ComPtr<ID3D11Buffer> FVertexBuffer, FIndexBuffer;
  ComPtr<ID3D11BlendState> FBlendingStates[9][2];
  std::unique_ptr<std::uint8_t[]> FVertexArray;
  std::unique_ptr<std::uint16_t[]> FIndexArray;
  int FCurrentVertexCount = 0;
  int FCurrentIndexCount = 0;
  TTopology FActiveTopology = TTopology::Unknown;
  TCustomBaseTexture* FActiveTexture = nullptr;
  TProgram FActiveProgram = TProgram::Unknown;
  TDX11ShaderEffect* FActiveShaderEffect = nullptr;
  TBlendingEffect FActiveBlendingEffect = TBlendingEffect::Unknown;
  bool FActivePremultipliedAlpha = false;
  std::unique_ptr<TCustomLockableTexture> FPaletteTexture;
  TPoint2f FNormalSize = {1, 1};
  TIntRect FScissorRect = ZeroIntRect;
  D3D11_VIEWPORT FViewport;
};

}  // namespace nuvek
