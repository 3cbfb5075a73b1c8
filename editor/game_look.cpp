#include "editor/game_look.h"

#include "editor/configs.h"
#include "editor/controls.h"
#include "editor/document_edit.h"
#include "editor/manager.h"
#include "editor/proxy_parts.h"
#include "editor/render_host.h"
#include "ui/form.h"

#include <QAction>
#include <QActionGroup>
#include <QGraphicsItem>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

namespace nuvek {

namespace {

const QString kLookKey = QStringLiteral("Look");

// A form's picture as the game draws it, under the form's child frames.
class TGamePicture : public QGraphicsItem {
 public:
  explicit TGamePicture(QGraphicsItem* AParent) : QGraphicsItem(AParent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(0.5);  // above the form's own (hidden) pictures, below every child frame
  }
  const QImage& Image() const { return FImage; }
  unsigned Generation = 0;  // of the look's TouchAll it was drawn after
  void SetImage(const QImage& AImage) {
    prepareGeometryChange();
    FImage = AImage;
    update();
  }
  QRectF boundingRect() const override { return QRectF(QPointF(0, 0), FImage.size()); }
  void paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) override {
    if (!FImage.isNull()) APainter->drawImage(QPointF(0, 0), FImage);
  }

 private:
  QImage FImage;
};

TGamePicture* PictureOf(QGraphicsItem* AFrame) {
  for (QGraphicsItem* child : AFrame->childItems())
    if (auto* picture = dynamic_cast<TGamePicture*>(child)) return picture;
  return nullptr;
}

TEditorControl* FormOf(TEditorControl* AControl) {
  while (AControl && AControl->Parent()) AControl = AControl->Parent();
  return AControl;
}

}  // namespace

TGameLook::TGameLook(TEditorManager& AManager, TConfigs& AConfigs, QObject* AParent)
    : QObject(AParent), FManager(AManager), FConfigs(AConfigs) {
  FLook = AConfigs.GetExtendString(kLookKey) == QStringLiteral("Design") ? TLook::Design : TLook::Game;
  FFollowTimer = new QTimer(this);
  FFollowTimer->setSingleShot(true);
  FFollowTimer->setInterval(FollowInterval);
  connect(FFollowTimer, &QTimer::timeout, this, [this] { Update(); });
  AManager.AddEditHook([this](const TDocumentEdit& AEdit) {
    switch (AEdit.Kind) {
      case TEditKind::Delete:
      case TEditKind::AddForm:
      case TEditKind::Insert:
      case TEditKind::Restore: TouchAll(); break;  // the control may be gone, or many changed
      default:
        Touch(AEdit.ControlID);
        Touch(AEdit.NewControlID);
        break;
    }
  });
}

TGameLook::~TGameLook() = default;

bool TGameLook::Ready() const { return FHost && FHost->Ready(); }

bool TGameLook::Rebuild() {
  FHost.reset();
  TRenderHostOptions options;
  options.FontFileDir = FManager.FontDir();
  options.ImageFileDir = FManager.AssetRoot();
  FHost = std::make_unique<TRenderHost>(options);
  TouchAll();
  Update();
  return Ready();
}

QMenu* TGameLook::CreateViewMenu(QMenuBar* ABar) {
  QMenu* view = new QMenu(tr("View"), ABar);
  view->setObjectName(QStringLiteral("mnuView"));
  auto* group = new QActionGroup(view);
  FDesignAction = view->addAction(tr("Design look"));
  FDesignAction->setObjectName(QStringLiteral("actDesignLook"));
  FGameAction = view->addAction(tr("Game look"));
  FGameAction->setObjectName(QStringLiteral("actGameLook"));
  for (QAction* action : {FDesignAction, FGameAction}) {
    action->setCheckable(true);
    group->addAction(action);
  }
  (FLook == TLook::Game ? FGameAction : FDesignAction)->setChecked(true);
  connect(FDesignAction, &QAction::triggered, this, [this] { SetLook(TLook::Design); });
  connect(FGameAction, &QAction::triggered, this, [this] { SetLook(TLook::Game); });
  return view;
}

void TGameLook::SetLook(TLook AValue) {
  FLook = AValue;
  if (FDesignAction) (AValue == TLook::Game ? FGameAction : FDesignAction)->setChecked(true);
  FConfigs.SetExtendValue(kLookKey, AValue == TLook::Game ? QStringLiteral("Game") : QStringLiteral("Design"));
  try {
    FConfigs.Apply();
  } catch (const std::exception&) {
    // The look still changes; only remembering it failed (a read-only program folder).
  }
  ApplyLookEverywhere();
  TouchAll();
  Update();
}

void TGameLook::Touch(int AControlID) {
  if (TEditorControl* form = FormOf(FManager.Control(AControlID))) FTouched.insert(form->ID());
}

void TGameLook::TouchAll() { ++FGeneration; }

void TGameLook::Follow(int AControlID) {
  Touch(AControlID);
  if (!FFollowTimer->isActive()) FFollowTimer->start();
}

void TGameLook::Update() {
  if (FLook != TLook::Game || FManager.Opening()) return;
  // Only the form on the surface is drawn; the others wait until they are shown.
  TEditorControl* form = FManager.ShownForm();
  if (!form || !form->Selection()) return;
  const TGamePicture* picture = PictureOf(form->Selection());
  if (picture && picture->Generation == FGeneration && !FTouched.count(form->ID())) return;
  Draw(form);
  FTouched.erase(form->ID());
}

void TGameLook::Draw(TEditorControl* AForm) {
  QGraphicsItem* frame = AForm->Selection();
  auto* runtime = dynamic_cast<const TAForm*>(AForm->NuvekControl());
  if (!frame || !runtime) return;
  ApplyLook(frame);
  TGamePicture* picture = PictureOf(frame);
  if (!picture) picture = new TGamePicture(frame);  // owned by the frame
  QImage image;
  if (Ready()) {
    // A copy drawn at the surface's origin: the frame puts it in place.
    if (TAForm* copy = FHost->ShowCopy(runtime)) {
      copy->SetLeft(0);
      copy->SetTop(0);
      copy->SetVisible(true);
      image = FHost->RenderImage(std::max(AForm->Width(), 0), std::max(AForm->Height(), 0));
      ++FFormsDrawn;
    }
  }
  picture->SetImage(image);
  picture->Generation = FGeneration;
}

void TGameLook::ApplyLook(QGraphicsItem* AFrame) const {
  const bool design = FLook == TLook::Design || !Ready();
  for (QGraphicsItem* child : AFrame->childItems()) {
    if (dynamic_cast<TDockItem*>(child))
      child->setVisible(design);
    else if (dynamic_cast<TGamePicture*>(child))
      child->setVisible(!design);
    else if (dynamic_cast<TOneSelection*>(child))
      ApplyLook(child);
  }
}

void TGameLook::ApplyLookEverywhere() {
  for (int id = 1000001; id <= FManager.LastControlID(); ++id)
    if (TEditorControl* control = FManager.Control(id); control && !control->Parent() && control->Selection())
      ApplyLook(control->Selection());
}

QImage TGameLook::Picture(int AFormID) const {
  TEditorControl* form = FManager.Control(AFormID);
  TGamePicture* picture = form && form->Selection() ? PictureOf(form->Selection()) : nullptr;
  return picture ? picture->Image() : QImage();
}

}  // namespace nuvek
