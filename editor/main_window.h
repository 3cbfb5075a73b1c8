#pragma once

#include <QMainWindow>
#include <QPointF>
#include <functional>
#include <memory>
#include <string>

#include "editor/types.h"

class QAction;
class QMenu;
class QKeyEvent;
class QCheckBox;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace nuvek {

class TConfigs;
class TEditorManager;
class TGameLook;
class TImageManagerFrm;
class TLayoutTools;
class TPropEditor;
class TRecentFiles;
class TSelectColorFrm;

// The designer's main window: it owns the document's editor manager and the windows that
// attach to it, routes the menu and tool bar actions to the manager, and keeps the name
// of the current document file.
class TMainFrm : public QMainWindow {
  Q_OBJECT

 public:
  // "UI file|*.ui|JSON file|*.json" in the program's language.
  static std::string FileFilter();
  static constexpr const char* DefaultExt = "ui";

  // AConfigs is the configuration the window reads and the options edit (the run's one
  // when null); not owned.
  explicit TMainFrm(QWidget* AParent = nullptr, TConfigs* AConfigs = nullptr);
  // Frees the editor manager, the property editor, the image picker and the colour
  // picker, in this order.
  ~TMainFrm() override;

  // Start-up. Without "atlas.json" in the current folder, or when the manager cannot be
  // made, shows the error and returns false: the program then ends.
  bool Startup();

  // Document actions, as the menus run them. Each reports its errors in a message box
  // and leaves the window open.
  void NewDocument();
  void OpenDocument();
  void SaveDocument();
  void SaveDocumentAs();
  void ShowOptions();
  // Opens AFileName as the document (no question about unsaved changes: the caller asks).
  void OpenFile(const std::string& AFileName);
  // File > Open Recent: the last ten documents; one that no longer exists is said so and
  // leaves the list when chosen.
  QMenu* mnuRecent() const { return FmnuRecent; }
  void OpenRecent(const QString& AFileName);
  // Opens the preview of the form that owns the selected control.
  void ShowPreview();

  // The action of that object name ("actNew", ...), or null.
  QAction* Action(const QString& AName) const;

  TEditorManager* EditorManager() const { return FEditorManager.get(); }
  TPropEditor* PropEditor() const { return FPropEditor.get(); }
  TImageManagerFrm* ImageManagerForm() const { return FImageManagerForm; }
  TSelectColorFrm* SelectColorForm() const { return FSelectColorForm; }
  TLayoutTools* LayoutTools() const { return FLayoutTools; }
  TGameLook* GameLook() const { return FGameLook; }
  const std::string& UIFile() const { return FUIFile; }
  // The folder the save dialog starts in.
  const std::string& SaveDialogDir() const { return FSaveDialogDir; }
  // Whether the document differs from what was last opened, saved or started.
  bool Modified() const;

  QTreeWidget* tvStruct() const { return FtvStruct; }
  QTreeWidget* lvInspector() const { return FlvInspector; }
  QLineEdit* edtInspectorSearch() const { return FedtInspectorSearch; }
  QWidget* rectPropEditor() const { return FrectPropEditor; }
  QGraphicsView* fsbEditor() const { return FfsbEditor; }
  QGraphicsRectItem* rectRender() const { return FrectRender; }
  QGraphicsRectItem* rectEdge() const { return FrectEdge; }
  QToolButton* btnLock() const { return FbtnLock; }
  QCheckBox* ckxHidden() const { return FckxHidden; }
  QSpinBox* nbWidth() const { return FnbWidth; }
  QSpinBox* nbHeight() const { return FnbHeight; }
  QPushButton* btnSetDisplaySize() const { return FbtnSetDisplaySize; }

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBars(QWidget* APanel);
  void CreateWorkArea(QWidget* ACentral);
  // Undo and Redo follow the document's history: enabled when there is a step, named
  // after it ("Undo Move Button3").
  void ConnectHistory();
  // Cut, Copy, Paste and Duplicate through the system clipboard (main_window_edit.cpp).
  void CreateClipboardActions();
  void CopySelection();
  void PasteClipboard();
  void DuplicateSelection();
  // Deletes the selected controls (each with what is beneath it) as one undo step.
  void DeleteSelection(const QString& AStepText);
  void UpdateClipboardActions();
  void FillRecentMenu();
  // Runs AWork for AID, or, when AID is one of several selected controls, for every
  // selected one (those beneath another selected one left out) as one undo step named
  // AStepText ("%1": how many).
  void ForSelection(int AID, const QString& AStepText, const std::function<void(int)>& AWork);
  // Ctrl- and Shift-clicks in the structure tree select several controls.
  void StructSelectionChange();
  // Arrow keys move the selection by 1 pixel (10 with Shift), Escape selects the parent,
  // Tab and Shift+Tab walk the form's controls in tab order. True when the key was used.
  bool SurfaceKey(const QKeyEvent& AEvent);
  void Nudge(int ADX, int ADY);
  void SelectAndFollow(int AID);
  // A drag that starts on a form's empty area (the form not selected, or with Ctrl or
  // Shift held) draws a band and selects the form's controls it touches. True while the
  // band takes the mouse.
  bool RubberBand(QEvent& AEvent);

  // Runs AWork; a raised error is shown in an error box and ends only this action.
  // True when it ran without error.
  bool Guard(const std::function<void()>& AWork);
  // Writes the document to AFileName and says whether it worked. A name without
  // extension gets ".ui"; a type that writes nothing is reported, not announced as saved.
  bool WriteDocument(std::string AFileName, bool AMarksClean);
  // Asks about unsaved changes; false when the designer cancelled (or a save failed).
  bool MaybeSave();
  void MarkClean();
  void UpdateTitle();
  void UpdateActions();
  // The Lock button and the Hidden box follow the selected node's control.
  void ShowSelectedState();
  void SetLockChecked(bool AChecked);
  void FollowSurfaceSelection();

  // Event handlers.
  void AddControlClick(int ATag);
  void DeleteClick();
  void LockClick();
  void HiddenChange();
  void SetDisplaySizeClick();
  void StructChange();
  void InspectorChange();
  void FilterInspector();
  void PropDataChange(const TParam& AParam);

  // Owned; freed first, in this order, by the destructor.
  std::unique_ptr<TEditorManager> FEditorManager;
  std::unique_ptr<TPropEditor> FPropEditor;
  TImageManagerFrm* FImageManagerForm = nullptr;  // owned (deleted in the destructor)
  TSelectColorFrm* FSelectColorForm = nullptr;    // owned (deleted in the destructor)
  TConfigs* FConfigs = nullptr;  // not owned
  std::unique_ptr<TRecentFiles> FRecentFiles;
  QMenu* FmnuRecent = nullptr;
  QGraphicsRectItem* FBand = nullptr;  // while a band is drawn; owned by the scene
  int FBandForm = 0;
  QPointF FBandOrigin;
  bool FBandAdds = false;
  bool FSurfaceAdds = false;
  bool FTreeAdds = false;  // the latest click on the tree held Ctrl or Shift  // a Ctrl- or Shift-press on the surface is in progress
  TLayoutTools* FLayoutTools = nullptr;  // owned as a child object
  TGameLook* FGameLook = nullptr;        // owned as a child object
  std::string FUIFile;
  std::string FSaveDialogDir;

  QTreeWidget* FtvStruct = nullptr;
  QTreeWidget* FlvInspector = nullptr;
  QLineEdit* FedtInspectorSearch = nullptr;
  QWidget* FrectPropEditor = nullptr;
  QGraphicsView* FfsbEditor = nullptr;
  QGraphicsScene* FScene = nullptr;
  QGraphicsRectItem* FrectRender = nullptr;  // owned by the scene
  QGraphicsRectItem* FrectEdge = nullptr;    // the display's edge; owned by the scene
  QToolBar* FpnlTool1 = nullptr;
  QToolBar* FpnlTool2 = nullptr;
  QToolButton* FbtnLock = nullptr;
  QCheckBox* FckxHidden = nullptr;
  QSpinBox* FnbWidth = nullptr;
  QSpinBox* FnbHeight = nullptr;
  QPushButton* FbtnSetDisplaySize = nullptr;
};

// Creates the main window, runs start-up and the event loop; the program's exit status
// (non-zero when start-up failed). A QApplication must exist.
int RunEditor();

}  // namespace nuvek
