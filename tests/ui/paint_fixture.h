#pragma once

// A manager painting on the recording backend with the bundled font, and readers for
// what was drawn: untextured fills by their edges, textured quads, lines, glyph pens.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/atlas_image.h"
#include "render/font_manager.h"
#include "render/image_manager.h"
#include "tests/support/raw_image_format.h"
#include "tests/support/recording_backend.h"
#include "tests/support/temp_dir.h"
#include "ui/form.h"
#include "ui/manager.h"

namespace nuvek {

struct TEdges4 {
  float Left, Top, Right, Bottom;
  bool operator==(const TEdges4&) const = default;
};

inline std::ostream& operator<<(std::ostream& S, const TEdges4& E) {
  return S << "(" << E.Left << ", " << E.Top << ")-(" << E.Right << ", " << E.Bottom << ")";
}

class PaintTest : public ::testing::Test {
 protected:
  PaintTest() : Fonts(B.Device.get(), B.Canvas.get()), Manager(nullptr, B.Device.get(), B.Canvas.get()) {
    Fonts.SetFontFileDir(std::string(NUVEK_SOURCE_DIR) + "/examples/workspace/font/");
    Manager.SetFontManager(&Fonts);
    Form = new TAForm(Manager.GetRoot());
    Form->SetShadow(false);
    Form->SetBounds(0, 0, 1000, 700);
  }

  // An image manager over a folder of raw pictures, each Width x Height.
  void UseImages(const std::vector<std::string>& Names, int Width = 64, int Height = 64) {
    Handler = std::make_unique<TRawImageFormatHandler>(B.Formats.get());
    ImageDir = ImageFolder.Path().string();
    for (const std::string& name : Names) WriteRawImage(ImageDir + "/" + name, Width, Height, 0xFFFFFFFF);
    Images = std::make_unique<TImageManager>(B.Device.get(), B.Canvas.get());
    Images->SetRoot(ImageDir);
    Manager.SetImageManager(Images.get());
  }

  // Pointer input through the host entry points, in absolute pixels. The root must cover
  // the point for the manager to route it.
  void Press(float X, float Y, TShiftState Shift = {ssLeft}) {
    Manager.GetRoot()->SetBounds(0, 0, 1024, 768);
    Manager.HostMouseDown(nullptr, mbLeft, Shift, X, Y);
  }
  void Release(float X, float Y) { Manager.HostMouseUp(nullptr, mbLeft, TShiftState{}, X, Y); }
  void Drag(float X, float Y) { Manager.HostMouseMove(nullptr, TShiftState{ssLeft}, X, Y); }

  // Paints one control alone (not its form), with a fresh record.
  void PaintOnly(TAControl& Control) {
    B.Canvas->ClearCalls();
    Control.Paint();
  }

  std::vector<const TRecordedCall*> Fills() const {
    std::vector<const TRecordedCall*> out;
    for (const TRecordedCall& c : B.Canvas->Calls)
      if (c.Topology == TRecordedTopology::Triangles && !c.Textured) out.push_back(&c);
    return out;
  }
  // Focus frames: the canvas draws a frame as one call of eight corners.
  std::vector<const TRecordedCall*> Frames() const {
    std::vector<const TRecordedCall*> out;
    for (const TRecordedCall* c : Fills())
      if (c->Vertices.size() == 8) out.push_back(c);
    return out;
  }
  std::vector<const TRecordedCall*> Textured() const {
    std::vector<const TRecordedCall*> out;
    for (const TRecordedCall& c : B.Canvas->Calls)
      if (c.Textured) out.push_back(&c);
    return out;
  }
  // Textured quads that are glyphs of the font (not images).
  std::vector<const TRecordedCall*> Glyphs() const {
    std::vector<const TRecordedCall*> out;
    for (const TRecordedCall* c : Textured())
      if (!Images || !IsImageTexture(c->Texture)) out.push_back(c);
    return out;
  }
  // Textured quads that are pictures of the image manager.
  std::vector<const TRecordedCall*> Pictures() const {
    std::vector<const TRecordedCall*> out;
    for (const TRecordedCall* c : Textured())
      if (Images && IsImageTexture(c->Texture)) out.push_back(c);
    return out;
  }
  bool IsImageTexture(const TCustomBaseTexture* T) const {
    for (const auto& [name, path] : Images->ImageFiles())
      if (TAtlasImage* img = Images->GetImage(name, false); img && img->GetTexture(0) == T) return true;
    return Images->DefaultImage() && Images->DefaultImage()->GetTexture(0) == T;
  }

  // Edges of a filled or textured quad (corners 0 and 2).
  static TEdges4 EdgesOf(const TRecordedCall& C) {
    return {C.Vertices[0].X, C.Vertices[0].Y, C.Vertices[2].X, C.Vertices[2].Y};
  }
  // The pen position (top-left of the text line) that drew a glyph quad of character Ch.
  TPoint2f PenOf(const TRecordedCall& C, TAFTFont& Font, char16_t Ch) {
    const TAFTGlyph* g = Font.Glyph(Font.GetGlyphByChar(Ch));
    return Point2f(C.Vertices[0].X - float(g->Left),
                   C.Vertices[0].Y - float(Font.Size()) + float(g->Top));
  }
  TAFTFont& Font(const char* Name = "simsun", unsigned Size = 14) { return *Fonts.GetFont(Name, Size); }

  TRecordingBackend B;
  TFontManager Fonts;
  std::unique_ptr<TRawImageFormatHandler> Handler;
  std::unique_ptr<TImageManager> Images;
  TTempDir ImageFolder{"nuvek-paint"};
  std::string ImageDir;
  TAControlManager Manager;
  TAForm* Form = nullptr;
};

}  // namespace nuvek
