#pragma once

// The main window's layout tools: the z-order, align, distribute, same-size, centre and
// text-alignment actions, zoom, the grid and snapping switches, and the rulers' selection
// mark. Every change goes through the editor manager's door (one edit per control moved),
// so it reaches the undo history and the unsaved-changes mark like any other edit.

#include "editor/arrange.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMainWindow;

namespace nuvek {

class TConfigs;
class TDesignView;
class TDragGuides;
class TEditorControl;
class TEditorManager;

// The controls an action works on; Primary is the one the others align to (null when
// nothing is selected).
struct TLayoutSelection {
  std::vector<TEditorControl*> Controls;
  TEditorControl* Primary = nullptr;
};

class TLayoutTools : public QObject {
  Q_OBJECT

 public:
  // Configuration keys of the "Extend" section.
  static constexpr const char* kShowGridKey = "ShowGrid";
  static constexpr const char* kSnapKey = "Snap";

  // Creates the actions it adds (as children of AWindow, found by object name like the
  // window's own) and connects the window's layout actions. AFindAction looks an action up
  // by object name.
  TLayoutTools(QMainWindow* AWindow, TDesignView* AView,
               std::function<QAction*(const QString&)> AFindAction);

  // At start-up: the document and the configuration (grid size, grid and snapping
  // switches). Neither is owned.
  void Attach(TEditorManager* AManager, TConfigs* AConfigs);
  // Re-reads the grid settings after the options changed.
  void ReadSettings();

  // Where the selection comes from; by default the manager's selected control.
  void SetSelectionSource(std::function<TLayoutSelection()> ASource) { FSource = std::move(ASource); }
  TLayoutSelection Selection() const;

  // After any change to the document or the selection: enabled and checked states, the
  // text-alignment buttons of the primary control, the grid dots, the rulers' mark.
  void Update();

  void ZOrder(TZOrder AOrder);
  void Arrange(TArrange AAction);
  // AValue is "taLeading", "taCenter" or "taTrailing".
  void TextAlign(bool AHorizontal, const QString& AValue);

  TDragGuides* Guides() const { return FGuides; }
  TDesignView* View() const { return FView; }
  QLabel* ZoomLabel() const { return FZoomLabel; }
  // The names of the actions this adds, in menu order ("-" separates groups).
  static const std::vector<const char*>& ExtraActions();

 private:
  QAction* Act(const char* AName) const { return FFindAction(QString::fromLatin1(AName)); }
  // Runs one user action's edits as one undo step named AText; an error is shown and
  // ends only that action.
  void Run(const QString& AText, const std::function<void()>& AWork);
  // The rulers' zero and selection mark.
  void UpdateRulers(const TLayoutSelection& ASelection);
  void SetGridShown(bool AValue);
  void SetSnap(bool AValue);
  void Store(const char* AKey, const QString& AValue);

  QMainWindow* FWindow;
  TDesignView* FView;
  std::function<QAction*(const QString&)> FFindAction;
  std::function<TLayoutSelection()> FSource;
  TEditorManager* FManager = nullptr;  // not owned
  TConfigs* FConfigs = nullptr;        // not owned
  TDragGuides* FGuides = nullptr;      // owned by the scene
  QLabel* FZoomLabel = nullptr;        // owned by the status bar
  QActionGroup* FHorzGroup = nullptr;
  QActionGroup* FVertGroup = nullptr;
  int FGridSize = 8;
  bool FGridShown = false;
  bool FSnap = true;
};

}  // namespace nuvek
