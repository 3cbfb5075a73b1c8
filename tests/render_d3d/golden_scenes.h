#pragma once

// The scenes of the golden pictures, drawn the same way through either Direct3D backend.

#include <QImage>

#include <cstdlib>

#include <string>

#include "render/canvas.h"
#include "render/d3d/fm_bridge.h"
#include "render/font_manager.h"
#include "render/image_manager.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/manager.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/style_values.h"
#include "ui/track_bar.h"

namespace nuvek::testing {

inline constexpr TIntColor kBackground = 0xFF303840;

// Pixels of two pictures of the same size that differ by more than Tolerance in a colour
// channel (or in alpha, when compared).
inline int CountMismatches(const QImage& Actual, const QImage& Expected, int Tolerance, bool CompareAlpha) {
  int mismatches = 0;
  for (int y = 0; y < Actual.height(); ++y)
    for (int x = 0; x < Actual.width(); ++x) {
      const QRgb a = Actual.pixel(x, y), e = Expected.pixel(x, y);
      if (std::abs(qRed(a) - qRed(e)) > Tolerance || std::abs(qGreen(a) - qGreen(e)) > Tolerance ||
          std::abs(qBlue(a) - qBlue(e)) > Tolerance || (CompareAlpha && std::abs(qAlpha(a) - qAlpha(e)) > Tolerance))
        ++mismatches;
    }
  return mismatches;
}

// Every kind of canvas primitive, inside a scene.
inline void DrawPrimitivesScene(TCustomCanvas& c) {
  c.FillRect(FloatRect(8, 8, 64, 40), TColorRect(0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00));
  c.FrameRect(FloatRect(80, 8, 72, 40), TColorRect(0xFFFFFFFF), TBlendingEffect::Normal);
  c.FillCircle(40, 84, 24, 32, TColorRect(0xC0FFFFFF, 0xC0FF8000, 0xC00080FF, 0xC000FF00));
  c.FillRibbon(Point2f(116, 84), Point2f(12, 12), Point2f(26, 26), 0.3f, 5.5f, 24, TColorRect(0xFFFF00FF));
  c.WuLine(Point2f(4, 116), Point2f(156, 52), TColorPair(0xFFFFFFFF, 0xFF00FFFF));
  c.Line(Point2f(4, 60), Point2f(70, 60), TColorPair(0xFFFFFF00, 0xFFFF0000));
  c.FillTri(Point2f(84, 30), Point2f(150, 20), Point2f(120, 46), 0x8000FF00, 0x80FF0000, 0x800000FF,
            TBlendingEffect::Add);
  for (int i = 0; i < 20; ++i) c.PutPixel(float(4 + 2 * i), 4, 0xFFFFFFFF);
}

inline void BuildEveryTextControl(TAForm* Form) {
  auto* button = new TAButton(Form);
  button->SetBounds(12, 12, 96, 32);
  button->SetCaption(u"Button");
  auto* label = new TALabel(Form);
  label->SetBounds(124, 12, 150, 32);
  label->SetCaption(u"Label text");
  auto* edit = new TAEditBox(Form);
  edit->SetBounds(12, 56, 150, 28);
  edit->SetText(u"Edit me");
  auto* check = new TACheckBox(Form);
  check->SetBounds(176, 56, 100, 24);
  check->SetCaption(u"Check");
  check->SetChecked(true);
  auto* radio = new TARadioButton(Form);
  radio->SetBounds(176, 88, 100, 24);
  radio->SetCaption(u"Radio");
  auto* progress = new TAProgressBar(Form);
  progress->SetBounds(12, 96, 150, 20);
  progress->SetPosition(40);
  auto* track = new TATrackBar(Form);
  track->SetBounds(12, 124, 150, 24);
  auto* list = new TAListBox(Form);
  list->SetBounds(176, 120, 100, 56);
  list->AddItem(u"First");
  list->AddItem(u"Second");
}

inline void BuildAtlasPictures(TAForm* Form) {
  TFormatedImage back;
  back.ParseFrom(u"editor_form.png(0,0,320,240)");
  Form->SetImage(&back);
  auto* button = new TAButton(Form);
  button->SetBounds(20, 20, 128, 40);
  TFormatedImage picture;
  picture.ParseFrom(u"editor.png(0,0,128,40)");
  button->SetImage(&picture);
  button->SetCaption(u"Atlas");
}

// A form of the sample workspace's fonts and pictures over a backend rig, sized for the
// controls' pictures. MakeRig(Formats) builds the rig on the bridge's format manager.
template <class TRig>
struct GoldenControlsScene {
  template <class TMakeRig>
  explicit GoldenControlsScene(TMakeRig MakeRig)
      : Rig(MakeRig(Bridge.GetManager())),
        Fonts(Rig.Device.get(), Rig.Canvas.get()),
        Images(Rig.Device.get(), Rig.Canvas.get()),
        Manager(nullptr, Rig.Device.get(), Rig.Canvas.get()) {
    Fonts.SetFontFileDir(std::string(NUVEK_SOURCE_DIR) + "/examples/workspace/font/");
    Images.SetRoot(std::string(NUVEK_SOURCE_DIR) + "/examples/workspace/data/ui");
    Manager.SetFontManager(&Fonts);
    Manager.SetImageManager(&Images);
    Form = new TAForm(Manager.GetRoot());
    Form->SetBounds(16, 16, 288, 188);
  }

  void Render() {
    Rig.Fill(kBackground);
    ASSERT_TRUE(Rig.Canvas->BeginScene());
    Manager.Render();
    Rig.Canvas->EndScene();
  }

  TFMBridge Bridge;
  TRig Rig;
  TFontManager Fonts;
  TImageManager Images;
  TAControlManager Manager;
  TAForm* Form = nullptr;
};

}  // namespace nuvek::testing
