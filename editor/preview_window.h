#pragma once

// The preview: a modal window that draws a deep copy of a form with the game's renderer,
// continuously, and lets its controls answer the mouse and keyboard as in the game.
// Nothing flows back to the document; each preview builds and tears down its own
// renderer, managers and loaded images (a TRenderHost).

#include <QDialog>
#include <QImage>

#include <memory>
#include <string>

#include "editor/host_input.h"

class QTimer;

namespace nuvek {

class TAControlManager;
class TAForm;
class TMultimediaTimer;
class TRenderHost;

class TPreviewFrm : public QDialog, public TQtHostWindow {
  Q_OBJECT

 public:
  // Opens the preview of a copy of AForm, AWidth x AHeight, centred on AOwner, and
  // returns when it is closed. When the renderer cannot start, shows the error box
  // ("Failed to initialize Device." or "Failed to initialize Canvas.") and returns false
  // at once without a window; the caller and its document carry on untouched.
  static bool ShowMe(QWidget* AOwner, int AWidth, int AHeight, const std::string& AFontFileDir,
                     const std::string& AImageFileDir, const TAForm* AForm);
  // The open preview, or null.
  static TPreviewFrm* Current();

  ~TPreviewFrm() override;

  TRenderHost* Host() const { return FHost.get(); }
  TAControlManager* Controls() const;
  // The picture last shown: the window background with the frame drawn over it, opaque.
  const QImage& BackBuffer() const { return FBackBuffer; }
  // The first frame drawn, kept as it was (null until then).
  const QImage& FirstFrame() const { return FFirstFrame; }
  int FramesDrawn() const { return FFramesDrawn; }
  const std::string& FontFileDir() const { return FFontFileDir; }
  const std::string& ImageFileDir() const { return FImageFileDir; }

  // One pass of the frame loop, as a paint event runs it, without showing anything:
  // the background into the back buffer, then the frame timer's tick (which draws).
  void PaintFrame();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void inputMethodEvent(QInputMethodEvent* Event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
  // Tab and Backtab belong to the previewed controls, not to Qt's focus chain.
  bool focusNextPrevChild(bool Next) override;

 private:
  TPreviewFrm(QWidget* AOwner, int AWidth, int AHeight, const std::string& AFontFileDir,
              const std::string& AImageFileDir);
  void RenderStep();

  QTimer* FSysTimer = nullptr;  // owned by the window
  std::unique_ptr<TRenderHost> FHost;
  std::unique_ptr<TMultimediaTimer> FEngineTimer;
  std::string FImageFileDir;
  std::string FFontFileDir;
  QImage FBackBuffer;
  QImage FFirstFrame;
  int FFramesDrawn = 0;
};

}  // namespace nuvek
