#include "editor_fixture.h"

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "editor/memo_paint_box.h"
#include "editor/runtime_props.h"

#include <QFile>
#include <QPainter>

namespace nuvek {
namespace {

using Proxy = EditorFixture;

QStringList RowNames(const TEditorControl& AControl) {
  QStringList names;
  for (const TProperty& row : AControl.PropertyList().Properties) names << row.Name;
  return names;
}

TEST_F(Proxy, NewProxiesListTheirRowsInOrderWithInitialValues) {
  const QStringList shared = {"Name", "Left", "Top", "Width", "Height", "Enabled", "Visible"};
  const QStringList font = {"FontName", "FontSize", "FontColor", "FontStyle"};
  struct Case { std::unique_ptr<TEditorControl> proxy; QStringList own; };
  Case cases[] = {
      {std::make_unique<TEditorForm>(surface, nullptr), {"Image", "CanMove"}},
      {std::make_unique<TEditorButton>(surface, nullptr),
       QStringList{"Caption", "Image", "ImageHover", "ImagePressed", "ImageDisabled"} + font +
           QStringList{"TextHorzAlign", "TextVertAlign", "Transparent"}},
      {std::make_unique<TEditorLabel>(surface, nullptr),
       QStringList{"Caption", "Image"} + font +
           QStringList{"TextHorzAlign", "TextVertAlign", "Transparent", "WordWrap"}},
      {std::make_unique<TEditorEditBox>(surface, nullptr),
       QStringList{"Text", "Image"} + font +
           QStringList{"TextHorzAlign", "TextVertAlign", "MaxLength", "ReadOnly", "AutoSelect"}},
      {std::make_unique<TEditorImage>(surface, nullptr), {"Image"}},
      {std::make_unique<TEditorListBox>(surface, nullptr),
       QStringList{"Image", "ImageDownButton", "ImageUpButton", "ImageScrollButton"} + font +
           QStringList{"LineHeight", "ItemIndex", "Transparent", "Items"}},
      {std::make_unique<TEditorRadioButton>(surface, nullptr),
       QStringList{"Caption", "Image", "ImageBox", "ImageBoxChecked"} + font +
           QStringList{"Transparent", "ReadOnly", "Checked"}},
      {std::make_unique<TEditorProgressBar>(surface, nullptr),
       QStringList{"Caption", "Image", "ImagePosition"} + font +
           QStringList{"Display", "Max", "Min", "Position", "Transparent"}},
      {std::make_unique<TEditorTrackBar>(surface, nullptr), {}},
      {std::make_unique<TEditorMemo>(surface, nullptr),
       QStringList{"Lines", "Image"} + font +
           QStringList{"TextHorzAlign", "TextVertAlign", "Transparent", "WordWrap"}},
      {std::make_unique<TEditorPaintBox>(surface, nullptr), {"CanMoveHandle"}},
      {std::make_unique<TEditorUnknown>(surface, nullptr), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proxy->metaObject()->className());
    EXPECT_EQ(RowNames(*c.proxy), shared + c.own);
    const QStringList values = {"", "0", "0", "128", "128", "True", "True"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c.proxy->GetProperty(i).Value, values[i]);
    // Every row is a published property of the same name.
    for (const QString& name : RowNames(*c.proxy))
      EXPECT_GE(c.proxy->metaObject()->indexOfProperty(name.toUtf8()), 0) << name.toStdString();
    EXPECT_EQ(c.proxy->NuvekControl(), nullptr);
  }
  TEditorButton button(surface, nullptr);
  EXPECT_EQ(Row(&button, "TextHorzAlign"), "taCenter");
  EXPECT_EQ(Row(&button, "FontSize"), "0");
  TEditorLabel label(surface, nullptr);
  EXPECT_EQ(Row(&label, "TextHorzAlign"), "taLeading");
  EXPECT_EQ(Row(&label, "Transparent"), "True");
  TEditorEditBox edit(surface, nullptr);
  EXPECT_EQ(Row(&edit, "MaxLength"), "255");
  TEditorProgressBar bar(surface, nullptr);
  EXPECT_EQ(Row(&bar, "Display"), "pdPercentage");
  EXPECT_EQ(Row(&bar, "Max"), "100");
  TEditorListBox list(surface, nullptr);
  EXPECT_EQ(Row(&list, "ItemIndex"), "-1");
}

// The creating operations set their runtime defaults through the library's published
// names: a misspelt name would silently leave the library's own default.
TEST_F(Proxy, CreatingOperationsSetTheRuntimeDefaults) {
  auto borderSize = [](const TPersistent* AObject, const char* AName) -> std::int64_t {
    if (auto* border = RtObject<TBorder>(AObject, AName)) return border->GetSize();
    if (auto* border = RtObject<TActiveBorder>(AObject, AName)) return border->GetSize();
    return -1;
  };
  struct Case { TEditorControlType kind; std::vector<std::pair<const char*, std::int64_t>> ords; };
  const Case cases[] = {
      {ectForm, {{"Margin", 0}, {"Shadow", 0}}},
      {ectButton, {{"Margin", 0}, {"Shadow", 0}, {"FocusRect", fNone}}},
      {ectLabel, {{"Margin", 0}, {"CanMoveHandle", 0}}},
      {ectEditBox, {{"Margin", 0}, {"FocusRect", fNone}}},
      {ectImage, {{"CanMoveHandle", 0}}},
      {ectListBox, {{"Margin", 0}, {"FocusRect", fNone}}},
      {ectCheckBox, {{"Margin", 0}, {"FocusRect", fNone}}},
      {ectRadioButton, {{"Margin", 0}, {"FocusRect", fNone}}},
      {ectProgressBar, {{"Margin", 0}, {"CanMoveHandle", 0}, {"Max", 100}, {"Min", 0},
                        {"Position", 0}, {"Transparent", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TEditorControl* proxy = c.kind == ectForm ? (manager->AddForm(&tree), Last()) : AddToNewForm(c.kind);
    const TAControl* runtime = proxy->NuvekControl();
    EXPECT_EQ(borderSize(runtime, "Border"), 0);
    for (const auto& [name, value] : c.ords) EXPECT_EQ(RtOrd(runtime, name), value) << name;
  }
  auto* button = dynamic_cast<TAButton*>(manager->Control(1000003)->NuvekControl());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetFont()->GetName(), u"simsun");
  const TAControl* list = manager->Control(1000011)->NuvekControl();  // IDs in creation order
  for (const char* name : {"UpButton", "DownButton", "ScrollButton"}) {
    const TAControl* runtime = list;
    ASSERT_NE(RtObject<TBtBox>(runtime, name), nullptr) << name;
    EXPECT_EQ(RtObject<TBtBox>(runtime, name)->GetBorder()->GetSize(), 0) << name;
  }
  const TAControl* check = manager->Control(1000013)->NuvekControl();
  ASSERT_NE(RtObject<TCkBox>(check, "Box"), nullptr);
  EXPECT_EQ(RtObject<TCkBox>(check, "Box")->GetBorder()->GetSize(), 0);
}

TEST_F(Proxy, UnboundSetterChangesFieldRowAndFrameOnly) {
  TEditorButton button(surface, nullptr);
  button.SetWidth(200);
  button.SetName("x");
  EXPECT_EQ(button.Selection()->Width(), 200);
  EXPECT_EQ(Row(&button, "Width"), "200");
  EXPECT_EQ(button.Name(), "");
}

TEST_F(Proxy, SettersReachFrameRowAndRuntime) {
  TEditorControl* button = AddToNewForm(ectButton);
  button->SetWidth(200);
  EXPECT_EQ(button->Selection()->Width(), 200);
  EXPECT_EQ(Row(button, "Width"), "200");
  EXPECT_EQ(button->NuvekControl()->GetWidth(), 200);
  button->SetLeft(7);
  EXPECT_EQ(button->Selection()->pos().x(), 7);
  button->SetEnabled(false);
  EXPECT_FALSE(button->Selection()->isEnabled());
  EXPECT_FALSE(button->NuvekControl()->GetEnabled());
  // The frame nests in its parent's frame.
  EXPECT_EQ(button->Selection()->parentItem(), manager->Control(1000001)->Selection());
}

TEST_F(Proxy, DraggedFramePositionRoundsHalvesToEven) {
  TEditorControl* button = AddToNewForm(ectButton);
  TOneSelection* frame = button->Selection();
  struct Case { qreal x; int left; };
  for (Case c : {Case{10.5, 10}, Case{11.5, 12}, Case{12.4, 12}, Case{-0.5, 0}}) {
    frame->setPos(c.x, 3.5);
    frame->OnTrack(frame);
    EXPECT_EQ(button->Left(), c.left) << c.x;
    EXPECT_EQ(button->Top(), 4);
    EXPECT_EQ(button->NuvekControl()->GetLeft(), c.left);
  }
  frame->SetSize(QSizeF(100.5, 40.5));  // a resize step from a grip
  EXPECT_EQ(button->Width(), 100);
  EXPECT_EQ(button->Height(), 40);
  EXPECT_EQ(frame->Width(), 100);  // written back to the frame
}

TEST_F(Proxy, LockedProxyIsSelectedByClickButNotDragged) {
  TEditorControl* button = AddToNewForm(ectButton);
  manager->Select(1000001);
  manager->Lock(button->ID());
  TOneSelection* frame = button->Selection();
  const int left = button->Left();
  const QPointF at = frame->pos();
  frame->MouseDown(Qt::LeftButton, {}, 10, 10);
  frame->MouseMove(Qt::LeftButton, {}, 60, 60);
  frame->MouseUp(Qt::LeftButton, {}, 60, 60);
  frame->Click();
  EXPECT_EQ(manager->Selected(), button);
  EXPECT_EQ(tree.currentItem(), button->BindNode());
  EXPECT_EQ(button->Left(), left);
  EXPECT_EQ(frame->pos(), at);
}

TEST_F(Proxy, OwnerFormIsTheNearestFormProxy) {
  manager->AddForm(&tree);
  manager->AddControl(Node(1000001), ectListBox);
  manager->AddControl(Node(1000002), ectButton, /*AInside=*/true);
  TEditorControl* form = manager->Control(1000001);
  EXPECT_EQ(form->OwnerForm(), form);
  EXPECT_EQ(manager->Control(1000003)->OwnerForm(), form);
  TEditorButton loose(surface, nullptr);
  EXPECT_EQ(loose.OwnerForm(), nullptr);
}

TEST_F(Proxy, ImageMissingFromTheMapKeepsThePicture) {
  manager->AddForm(&tree);
  auto* form = static_cast<TEditorForm*>(Last());
  const QImage before = form->BGImage()->Bitmap();
  ASSERT_EQ(before.size(), QSize(80, 60));
  form->SetImage("nowhere.png(0,0,8,8)");
  EXPECT_EQ(form->BGImage()->Bitmap().cacheKey(), before.cacheKey());
  EXPECT_EQ(Row(form, "Image"), "nowhere.png(0,0,8,8)");
  EXPECT_EQ(RtObject<TFormatedImage>(form->NuvekControl(), "Image")->Formatting(),
            u"nowhere.png(0,0,8,8)");
  form->SetImage("editor.png(8,8,24,16)");
  EXPECT_EQ(form->BGImage()->Bitmap().size(), QSize(16, 8));
}

TEST_F(Proxy, PictureReachingPastItsFileShowsTheFilePartInPlace) {
  manager->AddForm(&tree);
  auto* form = static_cast<TEditorForm*>(Last());
  form->SetWidth(100);
  form->SetHeight(50);
  form->SetImage("editor.png(48,0,144,96)");  // the right half lies past the 96-wide file
  TStretchImage* picture = form->BGImage();
  EXPECT_EQ(picture->Bitmap().size(), QSize(48, 96));
  EXPECT_EQ(picture->PictureSize(), QSize(96, 96));
  QImage shown(100, 50, QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::transparent);
  QPainter painter(&shown);
  picture->paint(&painter, nullptr, nullptr);
  painter.end();
  EXPECT_EQ(shown.pixelColor(10, 25), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(90, 25).alpha(), 0);
}

// The selected frame's grips and outline are drawn over its own pictures.
TEST_F(Proxy, SelectionIsDrawnAbovePictures) {
  TEditorControl* button = AddToNewForm(ectButton);  // selected, with a red picture
  button->SetLeft(40);
  button->SetTop(40);
  QImage shown(800, 600, QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::transparent);
  QPainter painter(&shown);
  scene.render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
  painter.end();
  const QPoint insideGrip = button->Selection()->mapToScene(QPointF(2, 2)).toPoint();
  const QPoint middle = button->Selection()->mapToScene(QPointF(30, 20)).toPoint();
  EXPECT_EQ(shown.pixelColor(insideGrip), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(middle), QColor(Qt::red));
}

TEST_F(Proxy, UndecodablePictureRaisesAndKeepsThePicture) {
  QFile broken(work.filePath("data/ui/broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a png");
  broken.close();
  manager->ReloadImageMap(manager->AssetRoot());
  TEditorControl* image = AddToNewForm(ectImage);
  auto* proxy = static_cast<TEditorImage*>(image);
  const QSize before = proxy->BGImage()->Bitmap().size();
  EXPECT_THROW(proxy->SetImage("broken.png(0,0,4,4)"), EImageLoadError);
  EXPECT_EQ(proxy->BGImage()->Bitmap().size(), before);
}

TEST_F(Proxy, FileStylesSurviveReading) {
  manager->AddForm(&tree);
  auto* form = dynamic_cast<TWControl*>(Last()->NuvekControl());
  auto* label = new TALabel(form);
  label->GetFont()->SetStyle(TFontStyles{fsBold, fsItalic});
  label->GetFont()->GetColor()->SetColor(0xFF112233, 0xFF445566);
  manager->Save(FilePath("styles.ui"));
  manager->Load(FilePath("styles.ui"));
  auto* proxy = static_cast<TEditorLabel*>(manager->Control(1000002));
  auto* runtime = dynamic_cast<TALabel*>(proxy->NuvekControl());
  EXPECT_EQ(Row(proxy, "FontStyle"), "fsBold,fsItalic");
  EXPECT_EQ(runtime->GetFont()->StyleToString(), u"fsBold,fsItalic");
  EXPECT_EQ(proxy->TextLabel()->Style(), 0b11);
  EXPECT_EQ(Row(proxy, "FontColor"), "#FF112233");
  EXPECT_EQ(runtime->GetFont()->GetColor()->GetBottom(), 0xFF445566u);
}

TEST_F(Proxy, CaptionLabelFollowsFontAndAlignment) {
  auto* button = static_cast<TEditorButton*>(AddToNewForm(ectButton));
  TTextLabel* label = button->TextLabel();
  EXPECT_EQ(label->Text(), button->Name());
  Change(button->ID(), "FontSize", "20");
  Change(button->ID(), "FontColor", "4278190335");
  Change(button->ID(), "TextHorzAlign", "taTrailing");
  Change(button->ID(), "TextVertAlign", "TALEADING");  // names are exact: no change
  EXPECT_EQ(label->FontSize(), 20);
  EXPECT_EQ(label->Color(), 0xFF0000FFu);
  EXPECT_EQ(label->HorzAlign(), TTextAlign::Trailing);
  EXPECT_EQ(label->VertAlign(), TTextAlign::Center);
  EXPECT_EQ(label->Family(), QString::fromUtf8("雅黑"));
}

TEST_F(Proxy, CheckingARadioButtonUnchecksItsSiblingsOnly) {
  manager->AddForm(&tree);
  for (int i = 0; i < 3; ++i) manager->AddControl(Node(1000001), ectRadioButton);
  manager->AddForm(&tree);
  manager->AddControl(Node(1000005), ectRadioButton);
  auto radio = [&](int id) { return static_cast<TEditorRadioButton*>(manager->Control(id)); };
  auto runtime = [&](int id) { return dynamic_cast<TARadioButton*>(radio(id)->NuvekControl()); };
  radio(1000006)->SetChecked(true);
  radio(1000002)->SetChecked(true);
  radio(1000003)->SetChecked(true);
  EXPECT_FALSE(radio(1000002)->Checked());
  EXPECT_EQ(Row(radio(1000002), "Checked"), "False");
  EXPECT_FALSE(runtime(1000002)->GetChecked());
  EXPECT_FALSE(radio(1000004)->Checked());
  EXPECT_TRUE(radio(1000003)->Checked());
  EXPECT_TRUE(runtime(1000003)->GetChecked());
  EXPECT_TRUE(radio(1000006)->Checked());  // another parent
  // Box pictures follow: checked and unchecked chunks are 16 x 16 of different places.
  EXPECT_EQ(radio(1000003)->BoxImage()->Bitmap().size(), QSize(16, 16));
}

TEST_F(Proxy, CheckBoxSquareFollowsTheFrameHeight) {
  auto* box = static_cast<TEditorCheckBox*>(AddToNewForm(ectCheckBox));
  box->Selection()->SetSize(QSizeF(120, 30));
  EXPECT_EQ(box->BoxImage()->Width(), 30);
  EXPECT_EQ(box->BoxImage()->Height(), 30);
  EXPECT_EQ(dynamic_cast<TACheckBox*>(box->NuvekControl())->GetBox()->GetSize(), 30);
  EXPECT_EQ(box->TextLabel()->pos().x(), 30);  // the caption right of the square
  box->Selection()->SetSize(QSizeF(120, 200));  // taller than wide: the whole side
  EXPECT_EQ(dynamic_cast<TACheckBox*>(box->NuvekControl())->GetBox()->GetSize(), 200);
  box->Selection()->SetSize(QSizeF(120, 70000));  // the runtime size is 16 bits
  EXPECT_EQ(dynamic_cast<TACheckBox*>(box->NuvekControl())->GetBox()->GetSize(), 65535);
}

TEST_F(Proxy, ProgressBarCaptionAndPositionPicture) {
  auto* bar = static_cast<TEditorProgressBar*>(AddToNewForm(ectProgressBar));
  bar->SetWidth(200);
  bar->SetMax(200);
  bar->SetPosition(50);
  EXPECT_EQ(bar->TextLabel()->Text(), "25%");
  EXPECT_DOUBLE_EQ(bar->PositionImage()->Width(), 50);
  bar->SetPosition(74);
  EXPECT_EQ(bar->TextLabel()->Text(), "37%");
  bar->SetPosition(75);  // 37.5 rounds to even
  EXPECT_EQ(bar->TextLabel()->Text(), "38%");
  bar->SetDisplay("pdValue");
  EXPECT_EQ(bar->TextLabel()->Text(), "75");
  bar->SetCaption("Loading");
  bar->SetDisplay("pdCustom");
  EXPECT_EQ(bar->TextLabel()->Text(), "Loading");
  bar->SetDisplay("pdNone");
  EXPECT_EQ(bar->TextLabel()->Text(), "");
  bar->SetDisplay("pdPercentage");
  bar->SetMax(0);  // nothing to divide by
  EXPECT_EQ(bar->TextLabel()->Text(), "0%");
  EXPECT_EQ(bar->PositionImage()->Width(), 0);
  EXPECT_EQ(dynamic_cast<TAProgressBar*>(bar->NuvekControl())->GetDisplay(), pdPercentage);
}

TEST_F(Proxy, ListBoxLayoutAndRuntimeOnlyRows) {
  auto* list = static_cast<TEditorListBox*>(AddToNewForm(ectListBox));
  list->SetWidth(100);
  list->SetHeight(80);
  EXPECT_EQ(list->ScrollStrip()->pos().x(), 79);
  EXPECT_EQ(list->ScrollStrip()->Width(), 21);
  EXPECT_EQ(list->UpButtonImage()->pos().y(), 0);
  EXPECT_EQ(list->ScrollButtonImage()->pos(), QPointF(1, 19));
  EXPECT_EQ(list->ScrollButtonImage()->Width(), 19);
  EXPECT_EQ(list->DownButtonImage()->pos().y(), 61);
  EXPECT_EQ(list->DownButtonImage()->Bitmap().size(), QSize(8, 8));
  EXPECT_EQ(Row(list, "ItemIndex"), "-1");
  auto* runtime = dynamic_cast<TAListBox*>(list->NuvekControl());
  for (const char16_t* line : {u"a", u"b", u"c", u"d"}) runtime->GetLines()->Add(line);
  Change(list->ID(), "ItemIndex", "3");
  EXPECT_EQ(runtime->GetItemIndex(), 3);
  EXPECT_EQ(Row(list, "ItemIndex"), "3");
}

}  // namespace
}  // namespace nuvek
