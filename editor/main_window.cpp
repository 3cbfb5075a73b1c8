#include "editor/main_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cstdlib>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "base/rounding.h"
#include "editor/about_window.h"
#include "editor/edit_history.h"
#include "editor/control_kinds.h"
#include "ui/errors.h"
#include "ui/wcontrol.h"
#include "editor/color_picker_window.h"
#include "editor/configs.h"
#include "editor/control_kinds.h"
#include "editor/controls.h"
#include "editor/design_scene.h"
#include "editor/design_view.h"
#include "editor/file_dialogs.h"
#include "editor/game_look.h"
#include "editor/icons.h"
#include "editor/image_manager_window.h"
#include "editor/layout_tools.h"
#include "editor/manager.h"
#include "editor/options_window.h"
#include "editor/preview_window.h"
#include "render/d3d/renderer_backend.h"
#include "editor/propeditor.h"
#include "editor/recent_files.h"

namespace nuvek {
namespace {

namespace fs = std::filesystem;

constexpr int kDetailColumn = 1;

struct TActionSpec {
  const char* Name;
  const char* Category;
  const char* Text;
  int Icon;  // -1: none
  bool Implemented;
};

// Every action of the window but the add actions, which come from the table of control
// kinds; the ones without behaviour yet are shown disabled.
constexpr TActionSpec kActions[] = {
    {"actNew", "File", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "New"), 0, true},
    {"actOpen", "File", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Open"), 1, true},
    {"actSave", "File", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Save"), 2, true},
    {"actSaveAs", "File", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Save as..."), 3, true},
    {"actPreview", "File", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Preview"), -1, true},
    {"actExit", "File", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Exit"), 4, true},
    {"actUndo", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Undo"), 5, false},
    {"actRedo", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Redo"), 6, false},
    {"actCut", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Cut"), 7, true},
    {"actCopy", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Copy"), 8, true},
    {"actPaste", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Paste"), 9, true},
    {"actDuplicate", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Duplicate"), -1, true},
    {"actDelete", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Delete"), 10, true},
    {"actBringtoFront", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Bring to Front"), 11, false},
    {"actSendtoBack", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Send to Back"), 12, false},
    {"actBringForward", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Bring Forward"), 13, false},
    {"actSendBackward", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Send Backward"), 14, false},
    {"actAlignLeft", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Align Left"), 15, false},
    {"actAlignRight", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Align Right"), 16, false},
    {"actAlignTop", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Align Top"), 17, false},
    {"actAlignBottom", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Align Bottom"), 18, false},
    {"actTextAlignLeft", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Text Align Left"), 19, false},
    {"actTextAlignCenter", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Text Align Center"), 21, false},
    {"actTextAlignRight", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Text Align Right"), 20, false},
    {"actTextAlignTop", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Text Align Top"), 22, false},
    {"actTextAlignMiddle", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Text Align Middle"), 24, false},
    {"actTextAlignBottom", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Text Align Bottom"), 23, false},
    {"actDistributeH", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Distribute Horizontally"), 25, false},
    {"actDistributeV", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Distribute Vertically"), 26, false},
    {"actLock", "Edit", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Lock"), 27, true},
    {"actOptions", "Tools", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Options"), -1, true},
    {"actImageManager", "Tools", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Image Manager"), -1, true},
};

// Value text of a Boolean row: "True"/"False" in any letter case, or a number.
bool ReadBool(const QString& AText) {
  if (AText.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
  bool ok = false;
  const double number = AText.toDouble(&ok);
  return ok && number != 0;
}

std::string Extension(const std::string& AFileName) {
  return fs::path(AFileName).extension().string();
}

// The document's name as the title and the save question show it.
QString DocumentName(const std::string& AFileName) {
  return AFileName.empty() ? TMainFrm::tr("Untitled")
                           : QFileInfo(QString::fromStdString(AFileName)).fileName();
}

// A name typed without extension is a .ui file.
std::string WithDefaultExt(const std::string& AFileName) {
  return Extension(AFileName).empty() ? AFileName + ".ui" : AFileName;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout

TMainFrm::TMainFrm(QWidget* AParent, TConfigs* AConfigs)
    : QMainWindow(AParent),
      FConfigs(AConfigs ? AConfigs : &Configs()),
      FRecentFiles(std::make_unique<TRecentFiles>(*FConfigs)) {
  setObjectName(QStringLiteral("MainFrm"));
  resize(1225, 809);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  CreateActions();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* toolPanel = new QWidget(central);
  toolPanel->setObjectName(QStringLiteral("pnlToolBar"));
  toolPanel->setFixedHeight(66);
  CreateToolBars(toolPanel);
  layout->addWidget(toolPanel);
  CreateWorkArea(central);
  setCentralWidget(central);
  FLayoutTools = new TLayoutTools(this, static_cast<TDesignView*>(FfsbEditor),
                                  [this](const QString& AName) { return Action(AName); });
  CreateMenus();

  statusBar()->setObjectName(QStringLiteral("sbrEditor"));
  statusBar()->setFixedHeight(22);
  statusBar()->setSizeGripEnabled(true);
  UpdateTitle();
}

TMainFrm::~TMainFrm() {
  if (FPropEditor) FPropEditor->Clear();
  if (FEditorManager) FEditorManager->UndoStack().disconnect(this);
  FEditorManager.reset();
  FPropEditor.reset();
  delete FImageManagerForm;
  delete FSelectColorForm;
}

QAction* TMainFrm::Action(const QString& AName) const {
  return findChild<QAction*>(AName, Qt::FindDirectChildrenOnly);
}

void TMainFrm::CreateActions() {
  std::vector<TActionSpec> specs(std::begin(kActions), std::end(kActions));
  for (const TControlKind& kind : ControlKinds())
    if (kind.AddAction)
      specs.push_back({kind.AddAction, "Insert", kind.AddText, kind.Icon, kind.Addable || kind.Kind == ectForm});
  for (const TActionSpec& spec : specs) {
    auto* action = new QAction(tr(spec.Text), this);
    action->setObjectName(QString::fromLatin1(spec.Name));
    action->setProperty("category", QString::fromLatin1(spec.Category));
    action->setProperty("imageIndex", spec.Icon);
    if (spec.Icon >= 0) action->setIcon(EditorIcon(spec.Icon));
    action->setEnabled(spec.Implemented);
  }
  Action("actSave")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Action("actLock")->setCheckable(true);

  connect(Action("actNew"), &QAction::triggered, this, [this] { NewDocument(); });
  connect(Action("actOpen"), &QAction::triggered, this, [this] { OpenDocument(); });
  connect(Action("actSave"), &QAction::triggered, this, [this] { SaveDocument(); });
  connect(Action("actSaveAs"), &QAction::triggered, this, [this] { SaveDocumentAs(); });
  connect(Action("actExit"), &QAction::triggered, this, &QWidget::close);
  connect(Action("actDelete"), &QAction::triggered, this, [this] { DeleteClick(); });
  CreateClipboardActions();
  connect(Action("actLock"), &QAction::triggered, this, [this] { LockClick(); });
  connect(Action("actAddForm"), &QAction::triggered, this, [this] {
    Guard([this] { FEditorManager->AddForm(FtvStruct); });
  });
  connect(Action("actOptions"), &QAction::triggered, this, [this] { ShowOptions(); });
  connect(Action("actImageManager"), &QAction::triggered, this, [this] {
    if (FImageManagerForm) FImageManagerForm->ShowManager();
  });
  connect(Action("actPreview"), &QAction::triggered, this, [this] { ShowPreview(); });
  Action("actPreview")->setEnabled(false);
}

void TMainFrm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("mbrEditor"));
  bar->setFixedHeight(24);
  auto add = [this](QMenu* AMenu, std::initializer_list<const char*> ANames) {
    for (const char* name : ANames) {
      if (name[0] == '-')
        AMenu->addSeparator();
      else
        AMenu->addAction(Action(QString::fromLatin1(name)));
    }
  };
  QMenu* file = bar->addMenu(tr("File"));
  add(file, {"actNew", "actOpen"});
  FmnuRecent = file->addMenu(tr("Open Recent"));
  FmnuRecent->setObjectName(QStringLiteral("mnuRecent"));
  connect(FmnuRecent, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
  add(file, {"-", "actSave", "actSaveAs", "-", "actPreview", "-", "actExit"});

  QMenu* edit = bar->addMenu(tr("Edit"));
  add(edit, {"actUndo", "actRedo", "-", "actCut", "actCopy", "actPaste", "actDuplicate", "-", "actDelete", "-",
             "actBringtoFront", "actSendtoBack", "-", "actBringForward", "actSendBackward", "-"});
  add(edit->addMenu(tr("Align")),
      {"actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom"});
  add(edit->addMenu(tr("Text Aligin")),
      {"actTextAlignLeft", "actTextAlignCenter", "actTextAlignRight", "-", "actTextAlignTop",
       "actTextAlignMiddle", "actTextAlignBottom"});
  add(edit, {"-", "actDistributeH", "actDistributeV", "-"});
  for (const char* name : TLayoutTools::ExtraActions()) add(edit, {name});

  QMenu* insert = bar->addMenu(tr("Insert"));
  insert->setObjectName(QStringLiteral("mnuInsert"));
  add(insert, {"actAddForm", "-", "actAddButton", "actAddLabel", "actAddEditBox", "actAddImage",
               "actAddListBox"});
  QAction* panel = insert->addAction(EditorIcon(35), tr("Add Panel"));
  panel->setEnabled(false);
  add(insert, {"actAddCheckBox", "actAddRadioButton", "actAddProgressBar", "actAddTrackBar",
               "actAddMemo"});

  add(bar->addMenu(tr("Tools")), {"actOptions", "actImageManager"});
  // "About" has no items: the menu bar entry itself opens the About window.
  QAction* about = bar->addAction(tr("About"));
  about->setObjectName(QStringLiteral("mnuAbout"));
  connect(about, &QAction::triggered, this, [this] { TAboutFrm::ShowMe(this); });
}

void TMainFrm::CreateToolBars(QWidget* APanel) {
  auto* rows = new QVBoxLayout(APanel);
  rows->setContentsMargins(0, 1, 0, 1);
  rows->setSpacing(0);
  auto makeRow = [&](const char* AName) {
    auto* bar = new QToolBar(APanel);
    bar->setObjectName(QString::fromLatin1(AName));
    bar->setFixedHeight(32);
    bar->setIconSize(QSize(20, 20));
    bar->setMovable(false);
    rows->addWidget(bar);
    return bar;
  };
  auto add = [this](QToolBar* ABar, std::initializer_list<const char*> ANames) {
    for (const char* name : ANames) {
      if (name[0] == '|') {
        ABar->addSeparator();
        continue;
      }
      QAction* action = Action(QString::fromLatin1(name));
      ABar->addAction(action);
      if (QWidget* button = ABar->widgetForAction(action)) button->setFixedSize(36, 30);
    }
  };

  FpnlTool1 = makeRow("pnlTool1");
  add(FpnlTool1, {"actNew", "actOpen", "actSave", "actSaveAs", "|", "actUndo", "actRedo", "|",
                  "actCut", "actCopy", "actPaste", "|", "actDelete", "|", "actBringtoFront",
                  "actSendtoBack", "actBringForward", "actSendBackward", "|", "actAlignLeft",
                  "actAlignRight", "actAlignTop", "actAlignBottom", "|", "actDistributeH",
                  "actDistributeV", "|", "actTextAlignLeft", "actTextAlignCenter",
                  "actTextAlignRight", "|", "actTextAlignTop", "actTextAlignMiddle",
                  "actTextAlignBottom"});

  FpnlTool2 = makeRow("pnlTool2");
  FbtnLock = new QToolButton(FpnlTool2);
  FbtnLock->setObjectName(QStringLiteral("btnLock"));
  FbtnLock->setToolTip(tr("Lock"));
  FbtnLock->setCheckable(true);
  FbtnLock->setFixedSize(36, 30);
  FbtnLock->setIconSize(QSize(20, 20));
  FbtnLock->setIcon(EditorIcon(27));
  // The button shows the action's state; pressing it runs the action, which sets it.
  connect(FbtnLock, &QToolButton::clicked, this, [this] { Action("actLock")->trigger(); });
  FpnlTool2->addWidget(FbtnLock);
  FpnlTool2->addSeparator();
  FckxHidden = new QCheckBox(tr("Hidden"), FpnlTool2);
  FckxHidden->setObjectName(QStringLiteral("ckxHidden"));
  connect(FckxHidden, &QCheckBox::toggled, this, [this] { HiddenChange(); });
  FpnlTool2->addWidget(FckxHidden);
  FpnlTool2->addSeparator();
  add(FpnlTool2, {"actAddForm", "|", "actAddButton", "actAddLabel", "actAddEditBox",
                  "actAddImage", "actAddListBox", "actAddCheckBox", "actAddRadioButton",
                  "actAddProgressBar", "actAddTrackBar", "actAddMemo", "|"});
  auto* preview = new QToolButton(FpnlTool2);
  preview->setDefaultAction(Action("actPreview"));
  preview->setFixedSize(51, 30);
  FpnlTool2->addWidget(preview);

  auto* spacer = new QWidget(FpnlTool2);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  FpnlTool2->addWidget(spacer);
  FnbWidth = new QSpinBox(FpnlTool2);
  FnbWidth->setObjectName(QStringLiteral("nbWidth"));
  FnbHeight = new QSpinBox(FpnlTool2);
  FnbHeight->setObjectName(QStringLiteral("nbHeight"));
  for (QSpinBox* box : {FnbWidth, FnbHeight}) {
    box->setRange(0, 10000);
    box->setFixedWidth(80);
    FpnlTool2->addWidget(box);
  }
  FnbWidth->setValue(1334);
  FnbHeight->setValue(750);
  FbtnSetDisplaySize = new QPushButton(tr("SetDisplaySize"), FpnlTool2);
  FbtnSetDisplaySize->setObjectName(QStringLiteral("btnSetDisplaySize"));
  connect(FbtnSetDisplaySize, &QPushButton::clicked, this, [this] { SetDisplaySizeClick(); });
  FpnlTool2->addWidget(FbtnSetDisplaySize);
}

void TMainFrm::CreateWorkArea(QWidget* ACentral) {
  auto* split = new QSplitter(Qt::Horizontal, ACentral);
  split->setObjectName(QStringLiteral("Splitter2"));
  split->setHandleWidth(8);
  split->setChildrenCollapsible(false);
  ACentral->layout()->addWidget(split);

  auto* left = new QWidget(split);
  left->setObjectName(QStringLiteral("pnlLeft"));
  left->setMinimumWidth(20);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  auto* leftSplit = new QSplitter(Qt::Vertical, left);
  leftSplit->setObjectName(QStringLiteral("Splitter1"));
  leftSplit->setHandleWidth(8);
  leftSplit->setChildrenCollapsible(false);
  leftLayout->addWidget(leftSplit, 1);

  FtvStruct = new QTreeWidget(leftSplit);
  FtvStruct->setObjectName(QStringLiteral("tvStruct"));
  FtvStruct->setHeaderHidden(true);
  FtvStruct->setMinimumHeight(20);
  connect(FtvStruct, &QTreeWidget::currentItemChanged, this, [this] { StructChange(); });
  FtvStruct->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FtvStruct->viewport()->installEventFilter(this);  // Ctrl and Shift with a click on a node
  connect(FtvStruct, &QTreeWidget::itemSelectionChanged, this, [this] { StructSelectionChange(); });

  auto* inspectorPanel = new QWidget(leftSplit);
  inspectorPanel->setMinimumHeight(20);
  auto* inspectorLayout = new QVBoxLayout(inspectorPanel);
  inspectorLayout->setContentsMargins(0, 0, 0, 0);
  inspectorLayout->setSpacing(2);
  FedtInspectorSearch = new QLineEdit(inspectorPanel);
  FedtInspectorSearch->setObjectName(QStringLiteral("edtInspectorSearch"));
  FedtInspectorSearch->setPlaceholderText(tr("Search"));
  FedtInspectorSearch->setClearButtonEnabled(true);
  connect(FedtInspectorSearch, &QLineEdit::textChanged, this, [this] { FilterInspector(); });
  inspectorLayout->addWidget(FedtInspectorSearch);
  FlvInspector = new QTreeWidget(inspectorPanel);
  FlvInspector->setObjectName(QStringLiteral("lvInspector"));
  FlvInspector->setColumnCount(2);
  FlvInspector->setHeaderHidden(true);
  FlvInspector->setRootIsDecorated(false);
  FlvInspector->setUniformRowHeights(true);
  FlvInspector->setStyleSheet(QStringLiteral("QTreeWidget::item { height: 32px; }"));
  FlvInspector->header()->setStretchLastSection(true);
  FlvInspector->header()->resizeSection(0, 130);
  connect(FlvInspector, &QTreeWidget::currentItemChanged, this, [this] { InspectorChange(); });
  // A refilled inspector keeps the search applied.
  connect(FlvInspector->model(), &QAbstractItemModel::rowsInserted, this,
          [this] { FilterInspector(); });
  inspectorLayout->addWidget(FlvInspector, 1);
  leftSplit->addWidget(FtvStruct);
  leftSplit->addWidget(inspectorPanel);
  leftSplit->setSizes({185, 400});

  FrectPropEditor = new QWidget(left);
  FrectPropEditor->setObjectName(QStringLiteral("rectPropEditor"));
  FrectPropEditor->setFixedHeight(40);
  leftLayout->addWidget(FrectPropEditor);

  FScene = new QGraphicsScene(this);
  PrepareDesignScene(*FScene);
  // The surface starts at the display size the boxes show. Its edge is a separate item
  // above the forms, so the surface's own rectangle (which bounds dragged forms) stays
  // exactly the display size.
  const QRectF display(0, 0, FnbWidth->value(), FnbHeight->value());
  FrectRender = FScene->addRect(display, Qt::NoPen, Qt::NoBrush);
  QPen edge(QColor(0, 120, 215), 1, Qt::DashLine);
  edge.setCosmetic(true);
  FrectEdge = FScene->addRect(display, edge, Qt::NoBrush);
  FrectEdge->setZValue(1e9);
  FrectEdge->setAcceptedMouseButtons(Qt::NoButton);
  FScene->setSceneRect(display);
  FfsbEditor = new TDesignView(FScene, split);
  FfsbEditor->setObjectName(QStringLiteral("fsbEditor"));
  FfsbEditor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FfsbEditor->setMinimumWidth(20);
  // A click on a frame selects its control: the tree and the actions follow on release.
  FfsbEditor->viewport()->installEventFilter(this);
  FfsbEditor->installEventFilter(this);  // arrow keys, Escape and Tab on the surface

  split->addWidget(left);
  split->addWidget(FfsbEditor);
  split->setSizes({313, 1225 - 313 - 8});
  split->setStretchFactor(1, 1);
}

// ---------------------------------------------------------------------------------------
// Undo and redo

void TMainFrm::ConnectHistory() {
  QUndoStack& stack = FEditorManager->UndoStack();
  QAction* undo = Action("actUndo");
  QAction* redo = Action("actRedo");
  undo->setShortcut(QKeySequence::Undo);
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  auto follow = [this, undo, redo] {
    if (!FEditorManager) return;  // the manager is going
    const QUndoStack& s = FEditorManager->UndoStack();
    undo->setEnabled(s.canUndo());
    redo->setEnabled(s.canRedo());
    undo->setText(s.canUndo() ? tr("Undo %1").arg(s.undoText()) : tr("Undo"));
    redo->setText(s.canRedo() ? tr("Redo %1").arg(s.redoText()) : tr("Redo"));
  };
  connect(&stack, &QUndoStack::indexChanged, this, follow);
  connect(&stack, &QUndoStack::cleanChanged, this, follow);
  follow();
  auto step = [this](bool AForward) {
    Guard([&] {
      FPropEditor->Clear();
      if (AForward)
        FEditorManager->History().Redo();
      else
        FEditorManager->History().Undo();
    });
    FollowSurfaceSelection();
    ShowSelectedState();
  };
  connect(undo, &QAction::triggered, this, [step] { step(false); });
  connect(redo, &QAction::triggered, this, [step] { step(true); });
}

// ---------------------------------------------------------------------------------------
// Start-up

bool TMainFrm::Startup() {
  std::error_code error;
  if (!fs::exists("atlas.json", error)) {
    FileDialogs().Error(this, tr("Atlas config file not found."));
    return false;
  }
  try {
    FEditorManager = std::make_unique<TEditorManager>(nullptr, nullptr, nullptr);
  } catch (const std::exception& e) {
    // An atlas.json the editor cannot read ends the start like a missing one.
    FileDialogs().Error(this, QString::fromUtf8(e.what()));
    return false;
  }
  FEditorManager->SetContainer(FrectRender);
  FEditorManager->SetStructure(FtvStruct);
  FEditorManager->SetInspector(FlvInspector);
  FEditorManager->SetVisibleArea([this] {
    return FfsbEditor->mapToScene(FfsbEditor->viewport()->rect()).boundingRect();
  });
  FLayoutTools->Attach(FEditorManager.get(), FConfigs);
  FEditorManager->AddEditHook([this](const TDocumentEdit&) { UpdateTitle(); });
  ConnectHistory();
  Guard([this] { FEditorManager->SetWorkDir(FConfigs->WorkDir()); });
  SetHostRendererBackend(ResolveRendererBackend(FConfigs->RendererName(), std::getenv("NUVEK_RENDERER")));
  FGameLook = new TGameLook(*FEditorManager, *FConfigs, this);
  menuBar()->insertMenu(findChild<QMenu*>(QStringLiteral("mnuInsert"))->menuAction(),
                        FGameLook->CreateViewMenu(menuBar()));
  FGameLook->Rebuild();

  FImageManagerForm = new TImageManagerFrm(this);
  FImageManagerForm->SetAtlasChunkMap(&FEditorManager->AtlasChunkMap());
  Guard([this] { FImageManagerForm->Initialize(FEditorManager->AssetRoot()); });
  FImageManagerForm->hide();
  FSaveDialogDir = FEditorManager->SaveDir();

  FSelectColorForm = new TSelectColorFrm(this);
  FSelectColorForm->hide();
  FPropEditor = std::make_unique<TPropEditor>(FrectPropEditor, FEditorManager->WorkDir());
  FPropEditor->SetSelectImageForm(FImageManagerForm);
  FPropEditor->SetSelectColorForm(FSelectColorForm);
  FPropEditor->SetOnDataChange([this](const TParam& AParam) { PropDataChange(AParam); });

  for (const TControlKind& kind : ControlKinds()) {
    if (!kind.AddAction || !kind.Addable) continue;
    QAction* action = Action(QString::fromLatin1(kind.AddAction));
    action->setData(static_cast<int>(kind.Kind));
    connect(action, &QAction::triggered, this, [this, action] { AddControlClick(action->data().toInt()); });
  }
  Action("actPreview")->setEnabled(false);
  MarkClean();
  return true;
}

std::string TMainFrm::FileFilter() {
  return (tr("UI file") + QStringLiteral("|*.ui|") + tr("JSON file") + QStringLiteral("|*.json")).toStdString();
}

int RunEditor() {
  TMainFrm window;
  if (!window.Startup()) return 1;
  window.show();
  return QApplication::exec();
}

// ---------------------------------------------------------------------------------------
// Documents

bool TMainFrm::Guard(const std::function<void()>& AWork) {
  bool done = true;
  try {
    AWork();
  } catch (const std::exception& e) {
    done = false;
    FileDialogs().Error(this, QString::fromUtf8(e.what()));
  }
  UpdateTitle();
  UpdateActions();
  return done;
}

void TMainFrm::NewDocument() {
  if (!FEditorManager || !MaybeSave()) return;
  const std::string name =
      FileDialogs().SaveFileName(this, FSaveDialogDir, FileFilter(), DefaultExt);
  if (name.empty()) return;
  Guard([&] {
    FUIFile = WithDefaultExt(name);
    FPropEditor->Clear();
    FEditorManager->Reset();
    MarkClean();
  });
}

void TMainFrm::OpenDocument() {
  if (!FEditorManager || !MaybeSave()) return;
  const std::string name = FileDialogs().OpenFileName(this, std::string(), FileFilter());
  if (name.empty()) return;
  OpenFile(name);
}

void TMainFrm::OpenFile(const std::string& AFileName) {
  const std::string& name = AFileName;
  Guard([&] {
    const TRevision before = FEditorManager->Revision();
    try {
      FEditorManager->Load(name);
    } catch (const EUIError& e) {
      // The library's read errors come from the reading before anything was replaced:
      // the open document, its tree, its file and its title stay as they were.
      throw std::runtime_error(tr("\"%1\" cannot be opened: %2")
                                   .arg(QFileInfo(QString::fromStdString(name)).fileName(), QString::fromUtf8(e.what()))
                                   .toStdString());
    } catch (...) {
      // One that failed while it was being shown replaced the document with part of that
      // file: the next Save must not overwrite either file with it.
      if (FEditorManager->Revision() != before) {
        FPropEditor->Clear();
        FUIFile.clear();
        MarkClean();
      }
      throw;
    }
    FPropEditor->Clear();
    FUIFile = name;
    MarkClean();
    FRecentFiles->Add(QString::fromStdString(name));
  });
}

void TMainFrm::SaveDocument() {
  if (!FEditorManager) return;
  std::string name = FUIFile;
  if (name.empty()) name = FileDialogs().SaveFileName(this, FSaveDialogDir, FileFilter(), DefaultExt);
  if (name.empty()) return;
  WriteDocument(name, true);
}

void TMainFrm::SaveDocumentAs() {
  if (!FEditorManager) return;
  const std::string name =
      FileDialogs().SaveFileName(this, FSaveDialogDir, FileFilter(), DefaultExt);
  if (name.empty()) return;
  // The document keeps its own file: unsaved changes to it stay marked.
  WriteDocument(name, false);
}

bool TMainFrm::WriteDocument(std::string AFileName, bool AMarksClean) {
  AFileName = WithDefaultExt(AFileName);
  const std::string ext = Extension(AFileName);
  // Only a name the document can be written to becomes its file, so the next Save asks
  // again after a refused one.
  if (AMarksClean && ext == ".ui") FUIFile = AFileName;
  if (ext != ".ui") {
    const QString file = QString::fromStdString(AFileName);
    const QString reason =
        ext == ".json"
            ? tr("Saving as JSON is not supported; nothing was written to \"%1\".").arg(file)
            : tr("Unknown file type \"%1\"; nothing was written to \"%2\". Save as .ui.")
                  .arg(QString::fromStdString(ext), file);
    FileDialogs().Error(this, reason);
    UpdateTitle();
    return false;
  }
  bool saved = false;
  Guard([&] {
    FEditorManager->Save(AFileName);
    saved = true;
    if (AMarksClean) MarkClean();
    if (AMarksClean) FRecentFiles->Add(QString::fromStdString(AFileName));
  });
  if (saved) FileDialogs().Information(this, tr("Saved."));
  return saved;
}

bool TMainFrm::MaybeSave() {
  if (!Modified()) return true;
  switch (FileDialogs().AskSaveChanges(this, DocumentName(FUIFile))) {
    case TSaveChangesAnswer::Discard: return true;
    case TSaveChangesAnswer::Cancel: return false;
    case TSaveChangesAnswer::Save: break;
  }
  std::string file = FUIFile;
  if (file.empty()) file = FileDialogs().SaveFileName(this, FSaveDialogDir, FileFilter(), DefaultExt);
  if (file.empty()) return false;
  return WriteDocument(file, true);
}

void TMainFrm::closeEvent(QCloseEvent* AEvent) {
  if (MaybeSave())
    AEvent->accept();
  else
    AEvent->ignore();
}

void TMainFrm::MarkClean() {
  if (FEditorManager) FEditorManager->MarkSaved();
  UpdateTitle();
}

bool TMainFrm::Modified() const { return FEditorManager && FEditorManager->Unsaved(); }

void TMainFrm::UpdateTitle() {
  setWindowTitle(
      tr("%1%2 - Nuvek-UI Editor").arg(DocumentName(FUIFile), Modified() ? "*" : ""));
}

void TMainFrm::ShowOptions() {
  if (!TOptionsFrm::ShowMe(this, FConfigs) || !FEditorManager) return;
  Guard([this] {
    FEditorManager->SetWorkDir(FConfigs->WorkDir());
    FImageManagerForm->Initialize(FEditorManager->AssetRoot());
  });
  FSaveDialogDir = FEditorManager->SaveDir();
  FLayoutTools->ReadSettings();
  FGameLook->Rebuild();  // the new folder's fonts and pictures
}

// ---------------------------------------------------------------------------------------
// Controls

void TMainFrm::AddControlClick(int ATag) {
  Guard([&] {
    // Shift puts the new control inside the selected windowed control, not its form.
    const bool inside = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    FEditorManager->AddControl(FtvStruct->currentItem(), static_cast<TEditorControlType>(ATag), inside);
  });
}

void TMainFrm::DeleteClick() {
  QTreeWidgetItem* node = FtvStruct->currentItem();
  if (!node || !FEditorManager) return;
  const int id = ItemTag(node);
  const std::vector<int>& selected = FEditorManager->SelectedIDs();
  if (selected.size() > 1 && std::find(selected.begin(), selected.end(), id) != selected.end()) {
    DeleteSelection(tr("Delete %1 controls"));
    return;
  }
  Guard([&] {
    FPropEditor->Clear();
    FEditorManager->Delete(id);
  });
}

void TMainFrm::SetLockChecked(bool AChecked) {
  QAction* lock = Action("actLock");
  lock->setChecked(AChecked);
  // 27 "LockOn" while unlocked, 28 "LockOff" while locked.
  FbtnLock->setIcon(EditorIcon(lock->property("imageIndex").toInt() + (AChecked ? 1 : 0)));
  FbtnLock->setChecked(AChecked);
}

void TMainFrm::LockClick() {
  QAction* lock = Action("actLock");
  // Triggering a checkable action has flipped it already; the state before counts.
  const bool wasChecked = !lock->isChecked();
  QTreeWidgetItem* node = FtvStruct->currentItem();
  if (!node || !FEditorManager) {
    SetLockChecked(wasChecked);
    return;
  }
  Guard([&] {
    ForSelection(ItemTag(node), wasChecked ? tr("Unlock %1 controls") : tr("Lock %1 controls"),
                 [&](int AID) {
                   if (wasChecked)
                     FEditorManager->Unlock(AID);
                   else
                     FEditorManager->Lock(AID);
                 });
  });
  SetLockChecked(!wasChecked);
}

void TMainFrm::HiddenChange() {
  QTreeWidgetItem* node = FtvStruct->currentItem();
  if (!node || !FEditorManager) return;
  const int id = ItemTag(node);
  const bool hide = FckxHidden->isChecked();
  Guard([&] {
    ForSelection(id, hide ? tr("Hide %1 controls") : tr("Show %1 controls"), [&](int AID) {
      if (hide)
        FEditorManager->Hide(AID);
      else
        FEditorManager->Show(AID);
    });
    FEditorManager->Refresh(id, QStringLiteral("Visible"));
  });
}

void TMainFrm::SetDisplaySizeClick() {
  const QRectF surface(0, 0, FnbWidth->value(), FnbHeight->value());
  FrectRender->setRect(surface);
  FrectEdge->setRect(surface);
  FScene->setSceneRect(surface);
}

void TMainFrm::ShowSelectedState() {
  const TEditorControl* control = FEditorManager ? FEditorManager->Selected() : nullptr;
  SetLockChecked(control && control->Locked());
  const QSignalBlocker quiet(FckxHidden);
  FckxHidden->setChecked(control && !control->Visible());
}

void TMainFrm::ShowPreview() {
  TEditorControl* selected = FEditorManager ? FEditorManager->Selected() : nullptr;
  TEditorForm* form = selected && FtvStruct->currentItem() ? selected->OwnerForm() : nullptr;
  if (!form || !form->AForm()) return;
  const QRectF area = FrectRender->rect();
  TPreviewFrm::ShowMe(this, RoundToInt(area.width()), RoundToInt(area.height()), FEditorManager->FontDir(),
                      FEditorManager->AssetRoot(), form->AForm());
}

void TMainFrm::UpdateActions() {
  if (FLayoutTools) FLayoutTools->Update();
  UpdateClipboardActions();
  if (FGameLook) FGameLook->Update();
  Action("actPreview")->setEnabled(FtvStruct->currentItem() && FEditorManager &&
                                   FEditorManager->Selected());
}

// ---------------------------------------------------------------------------------------
// Structure, inspector and property editor

void TMainFrm::StructChange() {
  if (FSurfaceAdds) return;
  QTreeWidgetItem* node = FtvStruct->currentItem();
  // Ctrl- and Shift-clicks in the tree extend the selection (StructSelectionChange).
  if (FTreeAdds) return;
  if (node) {
    // Any other change of the current node selects that node alone.
    const QSignalBlocker quiet(FtvStruct);
    for (QTreeWidgetItem* other : FtvStruct->selectedItems())
      if (other != node) other->setSelected(false);
    node->setSelected(true);
  }
  if (node && FEditorManager) {
    const int id = ItemTag(node);
    Guard([&] { FEditorManager->Select(id); });
    if (FPropEditor) FPropEditor->Clear();
    ShowSelectedState();
  }
  UpdateActions();
}

void TMainFrm::FilterInspector() {
  const QString text = FedtInspectorSearch->text().trimmed();
  for (int i = 0; i < FlvInspector->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = FlvInspector->topLevelItem(i);
    item->setHidden(!text.isEmpty() && !item->text(0).contains(text, Qt::CaseInsensitive));
  }
}

void TMainFrm::InspectorChange() {
  QTreeWidgetItem* item = FlvInspector->currentItem();
  if (!item || !FPropEditor || !FEditorManager) return;
  FPropEditor->Clear();
  FPropEditor->SetControlID(FEditorManager->Selected() ? FEditorManager->Selected()->ID() : -1);
  FPropEditor->SetInspectorItem(item);
  FrectPropEditor->setFixedHeight(40);

  const QString name = item->text(0);
  const QString value = RowValue(item);
  const auto type = static_cast<TPropertyType>(ItemTag(item));
  const QString key = ItemData(item, QStringLiteral("key"));
  switch (type) {
    case ptString: FPropEditor->AddEdit(name, value); break;
    case ptInteger:
      FPropEditor->AddNumberEdit(name, value, TPropEditor::TNumValueType::Integer);
      break;
    case ptFloat: FPropEditor->AddNumberEdit(name, value, TPropEditor::TNumValueType::Float); break;
    case ptBoolean: FPropEditor->AddCheckBox(name, ReadBool(value)); break;
    case ptColor: FPropEditor->AddEditButton_GetColor(name, value); break;
    case ptImage: FPropEditor->AddEditButton_GetImage(name, value); break;
    case ptList: {
      QComboBox* combo = FPropEditor->AddComboBox(name);
      if (const QStringList* list = FEditorManager->GetData(key)) {
        const QSignalBlocker quiet(combo);
        combo->addItems(*list);
        combo->setCurrentIndex(static_cast<int>(list->indexOf(value)));
      }
      break;
    }
    case ptStrings:
      FrectPropEditor->setFixedHeight(TPropEditor::LinesRowHeight);
      FPropEditor->AddLinesEdit(name, value);
      break;
    case ptEnumSet: {
      const QStringList* list = FEditorManager->GetData(key);
      const QStringList titles = list ? *list : QStringList();
      FrectPropEditor->setFixedHeight(40 * static_cast<int>(titles.size()));
      FPropEditor->AddCheckBoxs(name, titles, value);
      break;
    }
  }
}

void TMainFrm::PropDataChange(const TParam& AParam) {
  const bool applied = Guard([&] {
    // With several controls selected an edit reaches every one that has the row.
    ForSelection(AParam.ControlID, tr("Change %2 of %1 controls").replace("%2", AParam.PropName), [&](int AID) {
      const TEditorControl* control = FEditorManager->Control(AID);
      const auto& rows = control->PropertyList().Properties;
      if (AID == AParam.ControlID || std::any_of(rows.begin(), rows.end(), [&](const TProperty& r) { return r.Name == AParam.PropName; }))
        FEditorManager->DoPropDataChange(TParam{AID, AParam.PropName, AParam.PropValue});
    });
  });
  // The row shows what the control now holds: the value as stored (a whole style set, a
  // trimmed number), or after a refusal the value it kept.
  FEditorManager->Refresh(AParam.ControlID, AParam.PropName);
  if (applied) return;
  // The editor still shows the refused text: build it again from the row, once the edit
  // that sent it has finished its signal.
  QTreeWidgetItem* item = FlvInspector->currentItem();
  QMetaObject::invokeMethod(this, [this, item] {
    if (item && FlvInspector->currentItem() == item) InspectorChange();
  }, Qt::QueuedConnection);
}

void TMainFrm::FollowSurfaceSelection() {
  // A frame clicked on the surface selects its control in the manager; the tree follows,
  // so Lock, Hidden and Delete act on the control the designer sees selected.
  const TEditorControl* selected = FEditorManager ? FEditorManager->Selected() : nullptr;
  QTreeWidgetItem* node = selected ? selected->BindNode() : nullptr;
  if (!node || node->treeWidget() != FtvStruct) return;
  const std::vector<int>& ids = FEditorManager->SelectedIDs();
  if (ids.size() <= 1) {
    if (node != FtvStruct->currentItem()) FtvStruct->setCurrentItem(node);
    return;
  }
  // Several controls: the tree shows them all, without selecting again.
  {
    const QSignalBlocker quiet(FtvStruct);
    FtvStruct->setCurrentItem(node);
    for (int id : ids)
      if (const TEditorControl* c = FEditorManager->Control(id); c && c->BindNode()) c->BindNode()->setSelected(true);
  }
  if (FPropEditor) FPropEditor->Clear();
  ShowSelectedState();
  UpdateActions();
}

bool TMainFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  const QEvent::Type type = AEvent->type();
  if (!FfsbEditor || !FtvStruct) return QMainWindow::eventFilter(AWatched, AEvent);  // still being built
  if (AWatched == FfsbEditor && type == QEvent::KeyPress && SurfaceKey(*static_cast<QKeyEvent*>(AEvent)))
    return true;
  if (AWatched == FtvStruct->viewport() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
    FTreeAdds = static_cast<QMouseEvent*>(AEvent)->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  if (AWatched == FfsbEditor->viewport() && FEditorManager &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
  {
    FEditorManager->SetPointerModifiers(static_cast<QMouseEvent*>(AEvent)->modifiers());
    // A Ctrl- or Shift-click on a frame adds to the selection: the tree follows it
    // afterwards instead of selecting the clicked node alone.
    FSurfaceAdds = static_cast<QMouseEvent*>(AEvent)->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  }
  if (AWatched == FfsbEditor->viewport() && RubberBand(*AEvent)) return true;
  if (AWatched == FfsbEditor->viewport() &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
    // Let the frame handle the press or finish its move first, then look at the document.
    QMetaObject::invokeMethod(this, [this] {
      if (FEditorManager) FEditorManager->SetPointerModifiers({});
      FSurfaceAdds = false;
      FollowSurfaceSelection();
      UpdateActions();
    }, Qt::QueuedConnection);
  }
  // A drag moves the control live: the game look follows it.
  if (AWatched == FfsbEditor->viewport() && type == QEvent::MouseMove && FGameLook &&
      static_cast<QMouseEvent*>(AEvent)->buttons() != Qt::NoButton && FEditorManager && FEditorManager->Selected())
    FGameLook->Follow(FEditorManager->Selected()->ID());
  return QMainWindow::eventFilter(AWatched, AEvent);
}

}  // namespace nuvek
