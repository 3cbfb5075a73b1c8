#include "editor/preview_window.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "editor/file_dialogs.h"
#include "editor/render_host.h"
#include "render/timer.h"
#include "ui/edit_box.h"
#include "ui/manager.h"

namespace nuvek {

namespace {

TPreviewFrm* gPreview = nullptr;

}  // namespace

TPreviewFrm* TPreviewFrm::Current() { return gPreview; }

TPreviewFrm::TPreviewFrm(QWidget* AOwner, int AWidth, int AHeight, const std::string& AFontFileDir,
                         const std::string& AImageFileDir)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FImageFileDir(AImageFileDir),
      FFontFileDir(AFontFileDir) {
  setWindowTitle(tr("Preview"));
  setObjectName(QStringLiteral("PreviewFrm"));
  // The renderer paints every pixel through the back buffer; Qt need not clear first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor::fromRgb(TRenderHost::DefaultBackground));
  setPalette(colours);

  FSysTimer = new QTimer(this);
  FSysTimer->setInterval(1);

  TRenderHostOptions options;
  options.FontFileDir = AFontFileDir;
  options.ImageFileDir = AImageFileDir;
  options.HostWindow = static_cast<TQtHostWindow*>(this);
  FHost = std::make_unique<TRenderHost>(options);
  if (!FHost->Ready()) return;

  FEngineTimer = std::make_unique<TMultimediaTimer>();
  FEngineTimer->SetOnTimer([this](TMultimediaTimer*) { RenderStep(); });
  FEngineTimer->SetOnProcess([](TMultimediaTimer*) {});
  FEngineTimer->SetMaxFPS(4000);

  setFixedSize(AWidth, AHeight);
  FBackBuffer = QImage(AWidth, AHeight, QImage::Format_ARGB32);
  connect(FSysTimer, &QTimer::timeout, this, [this] { update(); });
  FSysTimer->start();
}

TPreviewFrm::~TPreviewFrm() {
  FSysTimer->stop();
  FEngineTimer.reset();
  // The control manager goes first and hands this window its own handlers back.
  FHost.reset();
  if (gPreview == this) gPreview = nullptr;
}

bool TPreviewFrm::ShowMe(QWidget* AOwner, int AWidth, int AHeight, const std::string& AFontFileDir,
                         const std::string& AImageFileDir, const TAForm* AForm) {
  std::unique_ptr<TPreviewFrm> window(
      new TPreviewFrm(AOwner, std::max(AWidth, 1), std::max(AHeight, 1), AFontFileDir, AImageFileDir));
  if (!window->FHost->Ready()) {
    // Only the preview closes: the designer and its unsaved document stay as they were.
    const QString text = QString::fromLatin1(window->FHost->ErrorText());
    window.reset();
    FileDialogs().Error(AOwner, text);
    return false;
  }
  gPreview = window.get();
  window->FHost->ShowCopy(AForm);
  if (AOwner) {
    const QPoint centre = AOwner->frameGeometry().center();
    window->move(centre - QPoint(window->width() / 2, window->height() / 2));
  }
  window->exec();
  gPreview = nullptr;
  return true;
}

TAControlManager* TPreviewFrm::Controls() const { return FHost ? FHost->Controls() : nullptr; }

void TPreviewFrm::RenderStep() {
  // The first frame shows a focused edit box's caret whatever the time, as
  // `nuvek-ui render` does.
  if (FFramesDrawn == 0) TCaretBlink::Reset();
  if (!FHost->DrawFrame(FBackBuffer, [this] { FEngineTimer->Process(); })) return;
  TRenderHost::Present(FBackBuffer);
  if (FFramesDrawn++ == 0) FFirstFrame = FBackBuffer.copy();
}

void TPreviewFrm::PaintFrame() {
  if (!FEngineTimer || FBackBuffer.isNull()) return;
  {
    QPainter background(&FBackBuffer);
    background.fillRect(FBackBuffer.rect(), palette().color(QPalette::Window));
  }  // the painter ends here: its drawing is in the image before the renderer's
  FEngineTimer->NotifyTick(TMultimediaTimer::TSleepPolicy::AllowSleep);
}

void TPreviewFrm::paintEvent(QPaintEvent*) {
  PaintFrame();
  QPainter window(this);
  if (FBackBuffer.isNull()) {
    window.fillRect(rect(), palette().color(QPalette::Window));
    return;
  }
  window.drawImage(0, 0, FBackBuffer);
}

void TPreviewFrm::mousePressEvent(QMouseEvent* Event) { DeliverMousePress(*Event); }

void TPreviewFrm::mouseDoubleClickEvent(QMouseEvent* Event) {
  DeliverMousePress(*Event, true);
  if (Event->button() == Qt::LeftButton && Controls()) Controls()->HostDblClick(static_cast<TQtHostWindow*>(this));
}

void TPreviewFrm::mouseReleaseEvent(QMouseEvent* Event) { DeliverMouseRelease(*Event); }

void TPreviewFrm::mouseMoveEvent(QMouseEvent* Event) { DeliverMouseMove(*Event); }

void TPreviewFrm::wheelEvent(QWheelEvent* Event) { DeliverWheel(*Event); }

// Every key goes to the previewed controls; Escape does not close the window.
void TPreviewFrm::keyPressEvent(QKeyEvent* Event) { DeliverKeyPress(*Event); }

void TPreviewFrm::keyReleaseEvent(QKeyEvent* Event) { DeliverKeyRelease(*Event); }

void TPreviewFrm::inputMethodEvent(QInputMethodEvent* Event) {
  DeliverInputMethod(*Event);
  Event->accept();
}

QVariant TPreviewFrm::inputMethodQuery(Qt::InputMethodQuery Query) const {
  switch (Query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return QRect(0, 0, 1, 16);
    default: return QDialog::inputMethodQuery(Query);
  }
}

bool TPreviewFrm::focusNextPrevChild(bool) { return false; }

}  // namespace nuvek
