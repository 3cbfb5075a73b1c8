#pragma once

// The 2D drawing surface. This class turns every shape into a handful of backend calls:
// indexed coloured triangles, indexed textured triangles, one-pixel lines and single
// pixels. A backend implements the pure virtual slots (GetClipRect, SetClipRect, PutPixel,
// Line, DrawIndexedTriangles, DrawTexturedTriangles, Flush) and may override the
// lifecycle hooks; it may batch, but must draw in call order and submit pending geometry
// before the texture, blending effect, premultiplied state, clip rectangle or attributes
// change.
//
// C++ notes for backends: overriding PutPixel or Line hides the convenience overloads of
// the same name, so add `using TCustomCanvas::PutPixel; using TCustomCanvas::Line;`. The
// base destructor cannot reach a backend's DoneCanvas: call Finalize() in the backend's
// destructor.

#include <cstdint>
#include <vector>

#include "render/color.h"
#include "base/enum_set.h"
#include "render/geometry.h"
#include "render/int_rect_list.h"

namespace nuvek {

class TCustomBaseTexture;
class TCustomDevice;

enum class TBlendingEffect {
  Unknown,  // backends only: no blending state set yet
  None,
  Normal,
  Shadow,
  Add,
  Multiply,
  InverseMultiply,
  SourceColor,
  SourceColorAdd
};

enum class TCanvasAttribute { Antialias, MipMapping, CustomEffect };
using TCanvasAttributes = TEnumSet<TCanvasAttribute>;

// Delegate for scene begin and end.
class TCustomCanvasParent {
 public:
  virtual ~TCustomCanvasParent() = default;
  virtual bool ParentBeginScene() { return true; }
  virtual void ParentEndScene() {}
};

// Anything the canvas can take textures and regions from (the atlas image).
class TCustomCanvasImage : public TCustomCanvasParent {
 public:
  virtual int GetTextureCount() const = 0;
  // Null when Index is out of range.
  virtual TCustomBaseTexture* GetTexture(int Index) const = 0;
  // Null when the region does not exist.
  virtual const TIntRectList::TItem* GetRegion(int Index) const = 0;
};

// Reserved for custom effects.
class TCustomCanvasEffect {
 public:
  virtual ~TCustomCanvasEffect() = default;
};

class TCustomCanvas {
 public:
  // Stores the device (not owned), subscribes to its restore and release notifiers.
  explicit TCustomCanvas(TCustomDevice* ADevice);
  virtual ~TCustomCanvas();
  TCustomCanvas(const TCustomCanvas&) = delete;
  TCustomCanvas& operator=(const TCustomCanvas&) = delete;

  // ---- Lifecycle ------------------------------------------------------------------------

  // True at once when NeedsInitialization is false; false when already initialized;
  // otherwise InitCanvas's result.
  bool Initialize();
  void Finalize();

  // Scenes nest: a nested scene starts with the clip rectangle of the outermost one, and
  // ending it brings back the clip rectangle of the enclosing scene.
  bool BeginScene();
  void EndScene();

  TCustomCanvasParent* Parent() const { return FParent; }
  TCustomDevice* Device() const { return FDevice; }
  bool Initialized() const { return FInitialized; }
  // Draw calls submitted since the outermost BeginScene.
  int CacheStall() const { return FCacheStall; }

  TIntRect ClipRect() { return GetClipRect(); }
  TCanvasAttributes Attributes() const { return FAttributes; }
  // A different set is stored and UpdateAttributes called; the same set does nothing.
  void SetAttributes(TCanvasAttributes Value);

  // ---- Backend slots --------------------------------------------------------------------

  virtual bool NeedsInitialization() { return true; }
  virtual TIntRect GetClipRect() = 0;
  // A backend submits pending geometry first when Value differs from the current one.
  virtual void SetClipRect(const TIntRect& Value) = 0;
  // Pixel (X, Y) itself; a backend with pixel centres at half units adds 0.5.
  virtual void PutPixel(const TPoint2f& Point, TIntColor Color) = 0;
  // One-pixel line, colour interpolated from First to Second.
  virtual void Line(const TPoint2f& SrcPoint, const TPoint2f& DestPoint, const TColorPair& Color) = 0;
  // Lines from point i to point i + 1; fewer than two points draw nothing.
  virtual void LineArray(const TPoint2f* Points, int ElementCount, TIntColor Color);
  // Vertices in screen pixels, straight-alpha colours, 3 * TriangleCount 0-based indices.
  virtual void DrawIndexedTriangles(const TPoint2f* Vertices, const TIntColor* Colors,
                                    const std::uint32_t* Indices, int VertexCount, int TriangleCount,
                                    TBlendingEffect BlendingEffect) = 0;
  // As above with a texture (may be null) and normalised texture coordinates; each pixel is
  // the texel times the vertex colour.
  virtual void DrawTexturedTriangles(TCustomBaseTexture* Texture, const TPoint2f* Vertices,
                                     const TPoint2f* TexCoords, const TIntColor* Colors,
                                     const std::uint32_t* Indices, int VertexCount,
                                     int TriangleCount, TBlendingEffect BlendingEffect) = 0;
  // One quad as the two triangles (0, 1, 2) and (2, 3, 0) of its corners in the order
  // TopLeft, TopRight, BottomRight, BottomLeft; without TexCoords it is drawn in its colours.
  // Most primitives of a UI are quads, so a backend may write them without the general
  // triangle lists; by default they go through those.
  virtual void DrawQuad(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords,
                        const TColorRect& Colors, TBlendingEffect BlendingEffect);
  virtual void Flush() = 0;
  // Forgets the current texture and mapping; backends also forget cached device state.
  virtual void Reset();
  virtual bool SetPalette(const TIntColorPalette& Palette);
  virtual void ResetPalette();
  virtual bool SetEffect(TCustomCanvasEffect* AEffect);

  // ---- Drawing operations ---------------------------------------------------------------

  void PutPixel(float X, float Y, TIntColor Color) { PutPixel(Point2f(X, Y), Color); }
  void Line(float X1, float Y1, float X2, float Y2, const TColorPair& Color) {
    Line(Point2f(X1, Y1), Point2f(X2, Y2), Color);
  }
  // Anti-aliased line made of PutPixel calls.
  void WuLine(TPoint2f Point1, TPoint2f Point2, const TColorPair& Color);
  void Ellipse(const TPoint2f& Origin, const TPoint2f& Radius, int Steps, TIntColor Color,
               bool UseWuLines = false);
  void Circle(const TPoint2f& Origin, float Radius, int Steps, TIntColor Color, bool UseWuLines = false);
  void WireQuad(const TQuad& Points, const TColorRect& Colors, bool UseWuLines = false);
  void WireHexagon(const TMatrix3f& Matrix, TIntColor Color1, TIntColor Color2, TIntColor Color3,
                   TIntColor Color4, TIntColor Color5, TIntColor Color6, bool UseWuLines = false);

  void FillTri(const TPoint2f& Point1, const TPoint2f& Point2, const TPoint2f& Point3, TIntColor Color1,
               TIntColor Color2, TIntColor Color3, TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  void FillQuad(const TQuad& Points, const TColorRect& Colors,
                TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  // Covers Left .. Left + Width and Top .. Top + Height.
  void FillRect(const TFloatRect& Rect, const TColorRect& Colors,
                TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  void FillRect(float Left, float Top, float Width, float Height, TIntColor Color,
                TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  // A band one pixel wide just inside the quad.
  void FrameRect(const TQuad& Points, const TColorRect& Colors,
                 TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  void FrameRect(const TFloatRect& Rect, const TColorRect& Colors,
                 TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  // Horizontal gradient First -> Second, one pixel high.
  void HorizLine(float Left, float Top, float Width, const TColorPair& Colors,
                 TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  // Vertical gradient First -> Second, one pixel wide.
  void VertLine(float Left, float Top, float Height, const TColorPair& Colors,
                TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  // Matrix scales, rotates and places the reference hexagon (flat sides at X = +-1).
  void FillHexagon(const TMatrix3f& Matrix, TIntColor Color1, TIntColor Color2, TIntColor Color3,
                   TIntColor Color4, TIntColor Color5, TIntColor Color6,
                   TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  // A fan from Origin to the rim between the two angles (radians, counter-clockwise);
  // colours follow the gradient of the bounding box. Steps < 1 draws nothing.
  void FillArc(const TPoint2f& Origin, const TPoint2f& Radius, float InitAngle, float EndAngle,
               int Steps, const TColorRect& Colors, TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  void FillArc(float X, float Y, float Radius, float InitAngle, float EndAngle, int Steps,
               const TColorRect& Colors, TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  void FillEllipse(const TPoint2f& Origin, const TPoint2f& Radius, int Steps, const TColorRect& Colors,
                   TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  void FillCircle(float X, float Y, float Radius, int Steps, const TColorRect& Colors,
                  TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  void FillRibbon(const TPoint2f& Origin, const TPoint2f& InsideRadius, const TPoint2f& OutsideRadius,
                  float InitAngle, float EndAngle, int Steps, const TColorRect& Colors,
                  TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  // Colours run along the ribbon: 1 at the start, 2 half way, 3 at the end.
  void FillRibbon(const TPoint2f& Origin, const TPoint2f& InsideRadius, const TPoint2f& OutsideRadius,
                  float InitAngle, float EndAngle, int Steps, TIntColor InsideColor1,
                  TIntColor InsideColor2, TIntColor InsideColor3, TIntColor OutsideColor1,
                  TIntColor OutsideColor2, TIntColor OutsideColor3,
                  TBlendingEffect BlendingEffect = TBlendingEffect::Normal);
  // Fills the area except an elliptic hole; Steps < 2 draws nothing.
  void QuadHole(const TPoint2f& AreaTopLeft, const TPoint2f& AreaSize, const TPoint2f& HoleOrigin,
                const TPoint2f& HoleRadius, TIntColor OutsideColor, TIntColor InsideColor, int Steps,
                TBlendingEffect BlendingEffect = TBlendingEffect::Normal);

  // ---- Texture selection for TexQuad ----------------------------------------------------

  // Mapping in normalised coordinates (0..1 across the texture).
  void UseTexture(TCustomBaseTexture* Texture, const TQuad& Mapping);
  // Mapping in texture pixels.
  void UseTexturePx(TCustomBaseTexture* Texture, const TQuad& Mapping);
  // Texture 0 of the image, whole.
  void UseImage(const TCustomCanvasImage* Image);
  void UseImage(const TCustomCanvasImage* Image, const TQuad& Mapping, int TextureIndex = 0);
  void UseImagePx(const TCustomCanvasImage* Image, const TQuad& Mapping, int TextureIndex = 0);
  void UseImageRegion(const TCustomCanvasImage* Image, int Region);
  // A part of the region; SrcRect is relative to the region's top-left corner.
  void UseImageRegion(const TCustomCanvasImage* Image, int Region, const TIntRect& SrcRect,
                      bool Mirror = false, bool Flip = false);
  void UseImageRegion(const TCustomCanvasImage* Image, int Region, bool Mirror, bool Flip);
  // Draws the current texture and mapping into Points.
  void TexQuad(const TQuad& Points, const TColorRect& Colors,
               TBlendingEffect BlendingEffect = TBlendingEffect::Normal);

  TCustomBaseTexture* CurrentTexture() const { return FCurrentTexture; }
  const TQuad& CurrentTextureMapping() const { return FCurrentTextureMapping; }
  bool CurrentPremultipliedAlpha() const { return FCurrentPremultipliedAlpha; }
  // The reference hexagon: flat left and right sides at X = -1 and +1, vertex 0 upper right,
  // counter-clockwise on screen.
  const TPoint2f* HexagonVertices() const { return FHexagonVertices; }

 protected:
  virtual bool InitCanvas() { return true; }
  virtual void DoneCanvas() {}
  // False refuses the scene.
  virtual bool BeginDraw() { return true; }
  // Submit what is pending.
  virtual void EndDraw() {}
  virtual bool DeviceRestore() { return true; }
  virtual void DeviceRelease() {}
  // Called after Attributes changed and at the outermost BeginScene.
  virtual void UpdateAttributes() {}
  // Call after each batch actually submitted to the device.
  virtual void NextDrawCall() { ++FCacheStall; }

 private:
  void ArcColors(const TPoint2f* Vertices, TIntColor* Colors, int Count, const TPoint2f& Origin,
                 const TPoint2f& Radius, const TColorRect& Colors4) const;
  // Sizes the scratch arrays the arc, ribbon and hole shapes build their geometry in.
  void PrepareScratch(int VertexCount, int IndexCount);
  // Ribbon vertices and triangles into the scratch arrays.
  void PrepareRibbon(const TPoint2f& Origin, const TPoint2f& InsideRadius, const TPoint2f& OutsideRadius,
                     float InitAngle, float EndAngle, int Steps);
  void DrawLine(const TPoint2f& From, const TPoint2f& To, const TColorPair& Colors, bool UseWuLines);

  TCustomCanvasParent* FParent = nullptr;
  TCustomDevice* FDevice = nullptr;
  bool FInitialized = false;
  int FCacheStall = 0;
  TCanvasAttributes FAttributes;
  TPoint2f FHexagonVertices[6] = {};
  int FSceneBeginCount = 0;
  TIntRect FInitialClipRect = ZeroIntRect;
  TIntRectList FClipRectQueue;
  std::uint32_t FDeviceRestoreHandle = 0;
  std::uint32_t FDeviceReleaseHandle = 0;
  TCustomBaseTexture* FCurrentTexture = nullptr;
  TQuad FCurrentTextureMapping = {};
  bool FCurrentPremultipliedAlpha = false;
  std::vector<TPoint2f> FScratchVertices;
  std::vector<TIntColor> FScratchColors;
  std::vector<std::uint32_t> FScratchIndices;
};

}  // namespace nuvek
