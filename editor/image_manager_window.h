#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <string>

#include "editor/types.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace nuvek {

class TAtlasChunkMap;

// The image picker: every PNG below the asset folder's subfolders as a tree with the
// atlas chunks of each file, the chosen picture (at its pixel size unless zoomed) with the
// chosen rectangle outlined, and a rectangle the designer may type. One instance lives
// hidden for the whole run; its tree, selection, search and zoom persist between uses.
class TImageManagerFrm : public QDialog {
  Q_OBJECT

 public:
  // Item kinds, kept in each tree item's tag.
  enum TItemKind { ikFolder = 0, ikImage = 1, ikChunk = 2 };
  static constexpr int TagRole = Qt::UserRole;
  // Zoom of the shown picture, in percent.
  static constexpr int MinZoom = 25;
  static constexpr int MaxZoom = 400;
  static constexpr int ZoomStep = 25;

  explicit TImageManagerFrm(QWidget* AOwner);

  // The chunk map must be set before Initialize; it is read, never owned.
  const TAtlasChunkMap* AtlasChunkMap() const { return FAtlasChunkMap; }
  void SetAtlasChunkMap(const TAtlasChunkMap* Value) { FAtlasChunkMap = Value; }

  // Rebuilds the tree over AAssetRoot (with trailing separator). Throws "The specified
  // path was not found" when the folder is missing; the tree then holds the root only.
  void Initialize(const std::string& AAssetRoot);
  // Browse mode, modal.
  void ShowManager();
  // Selection mode, modal. True when the designer confirmed; only then are the bare file
  // name of the chosen picture and the rectangle of the four boxes written.
  bool SelectImage(QString& AImageFileName, TAtlasChunkRect& ARect);

  // Widgets, for the window's own handlers and for tests.
  QTreeWidget* tvImages() const { return FtvImages; }
  QLineEdit* edtSearch() const { return FedtSearch; }
  QPushButton* btnClearSearch() const { return FbtnClearSearch; }
  QPushButton* btnSearch() const { return FbtnSearch; }
  QPushButton* btnOK() const { return FbtnOK; }
  QPushButton* btnCancel() const { return FbtnCancel; }
  QPushButton* btnClose() const { return FbtnClose; }
  QSpinBox* nbSelLeft() const { return FnbSel[0]; }
  QSpinBox* nbSelTop() const { return FnbSel[1]; }
  QSpinBox* nbSelRight() const { return FnbSel[2]; }
  QSpinBox* nbSelBottom() const { return FnbSel[3]; }
  QWidget* imgSource() const { return FimgSource; }
  QWidget* rectChunk() const { return FrectChunk; }
  QLabel* txtImageSize() const { return FtxtImageSize; }
  QLabel* txtSelectedRect() const { return FtxtSelectedRect; }
  QLabel* txtPos() const { return FtxtPos; }
  QLabel* txtZoom() const { return FtxtZoom; }
  QSlider* trkZoom() const { return FtrkZoom; }
  int Zoom() const { return FZoom; }
  // The picture pixel shown under APos, a point local to imgSource at the current zoom.
  QPoint PixelAt(const QPointF& APos) const;
  int PreLocatedIndex() const { return FPreLocatedIndex; }

  // Whether AText matches the search pattern (see btnSearchClick).
  static bool MatchesPattern(const QString& APattern, const QString& AText);

  void btnSearchClick();
  void btnClearSearchClick();
  void btnOKClick();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void tvImagesChange();
  void ImageMouseDown(const QPointF& APos);
  void ShowRect(const TAtlasChunkRect& ARect);
  bool LoadPicture(const QTreeWidgetItem* AImageItem);
  void ResetView();
  void ZoomChange(int APercent);
  // Shows FPicture at the current zoom and moves the outline with it.
  void LayoutPicture();
  // The image item of the current selection (itself, or the parent of a chunk), or null.
  QTreeWidgetItem* SelectedImageItem() const;
  TAtlasChunkArray ChunksOf(const QTreeWidgetItem* AImageItem) const;

  const TAtlasChunkMap* FAtlasChunkMap = nullptr;  // not owned
  int FPreLocatedIndex = -1;
  int FZoom = 100;
  QPixmap FPicture;           // the shown picture at its pixel size
  TAtlasChunkRect FShownRect;  // the outlined rectangle, in picture pixels

  QTreeWidget* FtvImages = nullptr;
  QLineEdit* FedtSearch = nullptr;
  QPushButton* FbtnClearSearch = nullptr;
  QPushButton* FbtnSearch = nullptr;
  QScrollArea* FfsbImage = nullptr;
  QWidget* FimgSource = nullptr;
  QWidget* FrectChunk = nullptr;
  QSpinBox* FnbSel[4] = {};
  QPushButton* FbtnClose = nullptr;
  QPushButton* FbtnOK = nullptr;
  QPushButton* FbtnCancel = nullptr;
  QLabel* FtxtImageSize = nullptr;
  QLabel* FtxtSelectedRect = nullptr;
  QLabel* FtxtZoom = nullptr;
  QSlider* FtrkZoom = nullptr;
  QLabel* FtxtPos = nullptr;
};

}  // namespace nuvek
