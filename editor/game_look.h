#pragma once

// How the design surface draws the controls. "Game look" (the default) draws each form
// through the game's renderer (the Direct3D 11 backend into an image, with the working
// folder's fonts and pictures: the pixels the preview shows) beneath the selection
// frames, and hides the design-time pictures; "Design look" shows the pictures and labels
// of the design-time controls instead. A form is drawn again only after an edit touched
// it, and only while it is on the surface.

#include <QObject>

#include <memory>
#include <set>
#include <string>

class QAction;
class QGraphicsItem;
class QImage;
class QMenu;
class QMenuBar;
class QTimer;

namespace nuvek {

class TConfigs;
class TEditorControl;
class TEditorManager;
class TRenderHost;

class TGameLook : public QObject {
  Q_OBJECT

 public:
  enum class TLook { Design, Game };

  // AConfigs keeps the choice ("Look" of "Extend"); neither is owned.
  TGameLook(TEditorManager& AManager, TConfigs& AConfigs, QObject* AParent = nullptr);
  ~TGameLook() override;

  TLook Look() const { return FLook; }
  // Shows the chosen look on every form and remembers it in the configuration.
  void SetLook(TLook AValue);
  // A "View" menu with "Design look" and "Game look", one of them checked.
  QMenu* CreateViewMenu(QMenuBar* ABar);
  QAction* DesignLookAction() const { return FDesignAction; }
  QAction* GameLookAction() const { return FGameAction; }

  // A renderer over the manager's font and asset folders (after they changed); every
  // form is drawn again. False, and the design look shown, when it cannot be built.
  bool Rebuild();
  bool Ready() const;
  // The form holding that control is drawn again at the next Update.
  void Touch(int AControlID);
  void TouchAll();
  // Draws the form on the surface when it was touched (or has no picture yet).
  void Update();
  // While a control is dragged: touches it and draws its form at most every
  // FollowInterval milliseconds.
  void Follow(int AControlID);
  static constexpr int FollowInterval = 30;

  // The last picture of that form (null when none), and how many form pictures have been
  // drawn so far.
  QImage Picture(int AFormID) const;
  int FormsDrawn() const { return FFormsDrawn; }

 private:
  void Draw(TEditorControl* AForm);
  void ApplyLook(QGraphicsItem* AFrame) const;
  void ApplyLookEverywhere();

  TEditorManager& FManager;
  TConfigs& FConfigs;
  std::unique_ptr<TRenderHost> FHost;
  TLook FLook = TLook::Game;
  std::set<int> FTouched;    // forms to draw again, by ID
  unsigned FGeneration = 1;  // moved on by TouchAll: every older picture is stale
  int FFormsDrawn = 0;
  QTimer* FFollowTimer = nullptr;  // owned as a child object
  QAction* FDesignAction = nullptr;
  QAction* FGameAction = nullptr;
};

}  // namespace nuvek
