#include "editor/image_manager_window.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "editor/chunkmap.h"
#include "editor/file_dialogs.h"
#include "editor/icons.h"

namespace nuvek {
namespace {

namespace fs = std::filesystem;

// A length in picture pixels as shown at AZoom percent.
int Scaled(int APixels, int AZoom) { return RoundToPixel(APixels * AZoom / 100.0); }

bool IsPng(const fs::path& APath) {
  return QString::fromStdString(APath.extension().string()).compare(QStringLiteral(".png"),
                                                                     Qt::CaseInsensitive) == 0;
}

// Directory order differs between file systems; a sorted listing keeps the tree stable.
std::vector<fs::path> Sorted(std::vector<fs::path> APaths) {
  std::sort(APaths.begin(), APaths.end());
  return APaths;
}

QString BareFileName(const QString& APath) { return QFileInfo(APath).fileName(); }

// The picture stretched over the whole widget, pixels kept sharp so chunk edges stay
// visible. Drawing scaled on the fly keeps a zoomed atlas from costing a zoomed copy.
class TPictureView : public QWidget {
 public:
  using QWidget::QWidget;
  void SetPicture(const QPixmap& APicture) {
    FPicture = APicture;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (FPicture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), FPicture);
  }

 private:
  QPixmap FPicture;
};

}  // namespace

TImageManagerFrm::TImageManagerFrm(QWidget* AOwner) : QDialog(AOwner) {
  resize(927, 654);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter, 1);

  // Left column: search row over the tree.
  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(4, 4, 4, 4);
  auto* searchRow = new QHBoxLayout;
  FedtSearch = new QLineEdit(left);
  FbtnClearSearch = new QPushButton(QStringLiteral("X"), FedtSearch);
  FbtnClearSearch->setFlat(true);
  FbtnClearSearch->setFixedSize(20, 20);
  FbtnClearSearch->setCursor(Qt::ArrowCursor);
  auto* inEdit = new QHBoxLayout(FedtSearch);
  inEdit->setContentsMargins(0, 0, 2, 0);
  inEdit->addStretch();
  inEdit->addWidget(FbtnClearSearch);
  FbtnSearch = new QPushButton(tr("Search Next"), left);
  searchRow->addWidget(FedtSearch, 1);
  searchRow->addWidget(FbtnSearch);
  leftLayout->addLayout(searchRow);
  FtvImages = new QTreeWidget(left);
  FtvImages->setHeaderHidden(true);
  FtvImages->setIconSize(QSize(18, 18));
  leftLayout->addWidget(FtvImages, 1);

  // Right area: an empty strip over the picture at its pixel size.
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* strip = new QWidget(right);
  strip->setFixedHeight(47);
  rightLayout->addWidget(strip);
  FfsbImage = new QScrollArea(right);
  FfsbImage->setWidgetResizable(false);
  FfsbImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FimgSource = new TPictureView;
  FimgSource->setMouseTracking(true);
  FimgSource->installEventFilter(this);
  FfsbImage->setWidget(FimgSource);
  rightLayout->addWidget(FfsbImage, 1);
  FrectChunk = new QWidget(FimgSource);
  FrectChunk->setObjectName(QStringLiteral("rectChunk"));
  FrectChunk->setAttribute(Qt::WA_TransparentForMouseEvents);
  FrectChunk->setAttribute(Qt::WA_StyledBackground);
  FrectChunk->setStyleSheet(
      QStringLiteral("#rectChunk { border: 3px solid #FF0606; background: transparent; }"));
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setSizes({326, 927 - 326});

  // Bottom bar: the free rectangle and the buttons.
  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(59);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(8, 2, 8, 4);
  auto* group = new QGroupBox(tr("Custom Import"), bottom);
  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->setContentsMargins(6, 2, 6, 2);
  const char* captions[] = {"Left: ", "Top: ", "Right: ", "Bottom: "};
  for (int i = 0; i < 4; ++i) {
    groupLayout->addWidget(new QLabel(QString::fromLatin1(captions[i]), group));
    FnbSel[i] = new QSpinBox(group);
    FnbSel[i]->setRange(0, 10000);
    groupLayout->addWidget(FnbSel[i]);
  }
  bottomLayout->addWidget(group);
  bottomLayout->addStretch();
  FbtnClose = new QPushButton(tr("Close"), bottom);
  FbtnOK = new QPushButton(tr("OK"), bottom);
  FbtnCancel = new QPushButton(tr("Cancel"), bottom);
  for (QPushButton* b : {FbtnClose, FbtnOK, FbtnCancel}) {
    b->setFixedSize(80, 35);
    b->setAutoDefault(false);
    bottomLayout->addWidget(b);
  }
  layout->addWidget(bottom);

  auto* status = new QStatusBar(this);
  FtxtImageSize = new QLabel(status);
  FtxtSelectedRect = new QLabel(status);
  FtxtZoom = new QLabel(status);
  FtrkZoom = new QSlider(Qt::Horizontal, status);
  FtrkZoom->setRange(MinZoom, MaxZoom);
  FtrkZoom->setSingleStep(ZoomStep);
  FtrkZoom->setPageStep(ZoomStep);
  FtrkZoom->setValue(FZoom);
  FtrkZoom->setFixedWidth(120);
  FtxtPos = new QLabel(tr("Mouse: --"), status);
  for (QWidget* w : std::initializer_list<QWidget*>{FtxtImageSize, FtxtSelectedRect, FtxtZoom,
                                                     FtrkZoom, FtxtPos})
    status->addWidget(w);
  layout->addWidget(status);

  connect(FtvImages, &QTreeWidget::currentItemChanged, this, [this] { tvImagesChange(); });
  connect(FtrkZoom, &QSlider::valueChanged, this, &TImageManagerFrm::ZoomChange);
  connect(FedtSearch, &QLineEdit::textEdited, this,
          [this](const QString& text) { FbtnClearSearch->setVisible(!text.isEmpty()); });
  connect(FbtnSearch, &QPushButton::clicked, this, &TImageManagerFrm::btnSearchClick);
  connect(FbtnClearSearch, &QPushButton::clicked, this, &TImageManagerFrm::btnClearSearchClick);
  connect(FbtnOK, &QPushButton::clicked, this, &TImageManagerFrm::btnOKClick);
  connect(FbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FbtnClose, &QPushButton::clicked, this, &QDialog::reject);

  FtxtImageSize->setText(tr("Image Size: --"));
  FtxtSelectedRect->setText(tr("Selected Rect: --"));
  FrectChunk->hide();
  FbtnClearSearch->hide();
  ZoomChange(FZoom);
  ResetView();
}

void TImageManagerFrm::Initialize(const std::string& AAssetRoot) {
  FPreLocatedIndex = -1;
  FtvImages->clear();
  FtvImages->setUpdatesEnabled(false);
  // Rendered once here rather than once per item: an atlas may list thousands of chunks.
  std::array<QIcon, PickerIconCount> icons;
  for (int i = 0; i < PickerIconCount; ++i) icons[std::size_t(i)] = PickerIcon(i);
  auto* root = new QTreeWidgetItem(FtvImages, {QString::fromStdString(AAssetRoot)});
  root->setData(0, TagRole, ikFolder);
  root->setIcon(0, icons[0]);

  std::error_code error;
  const fs::path assetRoot = fs::path(AAssetRoot);
  if (!fs::is_directory(assetRoot, error)) {
    FtvImages->setUpdatesEnabled(true);
    throw std::runtime_error("The specified path was not found");
  }
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(assetRoot, error))
    if (entry.is_directory(error)) folders.push_back(entry.path());

  for (const fs::path& folder : Sorted(folders)) {
    const QString folderText = QString::fromStdString(folder.string());
    auto* folderItem = new QTreeWidgetItem(root, {folderText});
    folderItem->setData(0, TagRole, ikFolder);
    folderItem->setIcon(0, icons[1]);

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
      if (it->is_regular_file(error) && IsPng(it->path())) files.push_back(it->path());
    for (const fs::path& file : Sorted(files)) {
      const QString relative =
          QString::fromStdString(file.lexically_relative(folder).generic_string());
      auto* imageItem = new QTreeWidgetItem(folderItem, {relative});
      imageItem->setData(0, TagRole, ikImage);
      const int depthIcon = std::min(2 + static_cast<int>(relative.count('/')), 4);
      imageItem->setIcon(0, icons[std::size_t(depthIcon)]);
      for (const TAtlasChunk& chunk : ChunksOf(imageItem)) {
        auto* chunkItem = new QTreeWidgetItem(imageItem, {chunk.Name});
        chunkItem->setData(0, TagRole, ikChunk);
        chunkItem->setIcon(0, icons[5]);
      }
    }
  }
  FtvImages->setUpdatesEnabled(true);
  root->setExpanded(true);
}

void TImageManagerFrm::ShowManager() {
  setWindowTitle(tr("Browse Image"));
  FbtnClose->setVisible(true);
  FbtnOK->setVisible(false);
  FbtnCancel->setVisible(false);
  exec();
}

bool TImageManagerFrm::SelectImage(QString& AImageFileName, TAtlasChunkRect& ARect) {
  AImageFileName.clear();
  setWindowTitle(tr("Select Image"));
  FbtnClose->setVisible(false);
  FbtnOK->setVisible(true);
  FbtnCancel->setVisible(true);
  if (exec() != QDialog::Accepted) return false;
  if (const QTreeWidgetItem* image = SelectedImageItem())
    AImageFileName = BareFileName(image->text(0));
  ARect = {FnbSel[0]->value(), FnbSel[1]->value(), FnbSel[2]->value(), FnbSel[3]->value()};
  return true;
}

bool TImageManagerFrm::MatchesPattern(const QString& APattern, const QString& AText) {
  if (APattern.trimmed().isEmpty()) return true;
  const bool leading = APattern.startsWith('%');
  const bool trailing = APattern.size() > 1 && APattern.endsWith('%');
  if (leading && trailing) return AText.contains(APattern.mid(1, APattern.size() - 2));
  if (leading) return AText.endsWith(APattern.mid(1));
  if (trailing) return AText.startsWith(APattern.left(APattern.size() - 1));
  return AText.contains(APattern);
}

void TImageManagerFrm::btnSearchClick() {
  const QString pattern = FedtSearch->text();
  int index = 0;
  for (QTreeWidgetItemIterator it(FtvImages); *it; ++it, ++index) {
    if (index > FPreLocatedIndex && MatchesPattern(pattern, (*it)->text(0))) {
      FtvImages->setCurrentItem(*it);
      FPreLocatedIndex = index;
      return;
    }
  }
  FPreLocatedIndex = -1;
}

void TImageManagerFrm::btnClearSearchClick() {
  FedtSearch->clear();
  FbtnClearSearch->hide();
}

void TImageManagerFrm::btnOKClick() {
  if (!SelectedImageItem()) {
    FileDialogs().Warning(this, tr("Select a image."));
    return;
  }
  accept();
}

bool TImageManagerFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched != FimgSource) return QDialog::eventFilter(AWatched, AEvent);
  switch (AEvent->type()) {
    case QEvent::Enter: FtxtPos->setText(tr("Mouse: x=0, y=0")); break;
    case QEvent::Leave: FtxtPos->setText(tr("Mouse: --")); break;
    case QEvent::MouseMove: {
      const QPoint p = PixelAt(static_cast<QMouseEvent*>(AEvent)->position());
      FtxtPos->setText(tr("Mouse: x=%1, y=%2").arg(p.x()).arg(p.y()));
      break;
    }
    case QEvent::MouseButtonPress:
      ImageMouseDown(static_cast<QMouseEvent*>(AEvent)->position());
      return true;
    default: break;
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TImageManagerFrm::ResetView() {
  FrectChunk->hide();
  for (QSpinBox* box : FnbSel) box->setValue(0);
  QPixmap blank(512, 256);
  blank.fill(Qt::transparent);
  FPicture = blank;
  FShownRect = {};
  LayoutPicture();
  FtxtImageSize->setText(tr("Image Size: --"));
  FtxtSelectedRect->setText(tr("Selected Rect: --"));
  FtxtPos->setText(tr("Mouse: x=0, y=0"));
}

QTreeWidgetItem* TImageManagerFrm::SelectedImageItem() const {
  QTreeWidgetItem* item = FtvImages->currentItem();
  if (!item) return nullptr;
  const int kind = item->data(0, TagRole).toInt();
  if (kind == ikImage) return item;
  if (kind == ikChunk) return item->parent();
  return nullptr;
}

TAtlasChunkArray TImageManagerFrm::ChunksOf(const QTreeWidgetItem* AImageItem) const {
  if (!FAtlasChunkMap) return {};
  return FAtlasChunkMap->ChunkArray(BareFileName(AImageItem->text(0)));
}

bool TImageManagerFrm::LoadPicture(const QTreeWidgetItem* AImageItem) {
  const QString path = AImageItem->parent()->text(0) + '/' + AImageItem->text(0);
  QImage image;
  if (!image.load(path)) {
    FileDialogs().Error(this, tr("Cannot read the picture \"%1\".").arg(path));
    return false;
  }
  FPicture = QPixmap::fromImage(image);
  LayoutPicture();
  return true;
}

void TImageManagerFrm::ZoomChange(int APercent) {
  // The slider stops on whole steps only.
  const int snapped =
      std::clamp(RoundToPixel(APercent / double(ZoomStep)) * ZoomStep, MinZoom, MaxZoom);
  if (FtrkZoom->value() != snapped) {
    FtrkZoom->setValue(snapped);  // comes back here with the snapped value
    return;
  }
  FZoom = snapped;
  FtxtZoom->setText(tr("Zoom: %1%").arg(FZoom));
  LayoutPicture();
}

void TImageManagerFrm::LayoutPicture() {
  static_cast<TPictureView*>(FimgSource)->SetPicture(FPicture);
  // A picture of at least one pixel keeps at least one pixel on the screen.
  auto shown = [this](int APixels) { return APixels > 0 ? std::max(1, Scaled(APixels, FZoom)) : 0; };
  FimgSource->resize(shown(FPicture.width()), shown(FPicture.height()));
  const TAtlasChunkRect& r = FShownRect;
  const int left = Scaled(r.Left, FZoom);
  const int top = Scaled(r.Top, FZoom);
  FrectChunk->setGeometry(left, top, Scaled(r.Right, FZoom) - left, Scaled(r.Bottom, FZoom) - top);
}

QPoint TImageManagerFrm::PixelAt(const QPointF& APos) const {
  // The screen pixel under the pointer, then the picture pixel drawn at its centre.
  auto map = [](double APos, int APicture, int AShown) {
    const int screen = RoundToPixel(APos);
    if (AShown <= 0 || APicture == AShown) return screen;
    return static_cast<int>(std::floor((screen + 0.5) * APicture / AShown));
  };
  return {map(APos.x(), FPicture.width(), FimgSource->width()),
          map(APos.y(), FPicture.height(), FimgSource->height())};
}

void TImageManagerFrm::tvImagesChange() {
  ResetView();
  QTreeWidgetItem* item = FtvImages->currentItem();
  QTreeWidgetItem* image = SelectedImageItem();
  if (!image || !LoadPicture(image)) return;
  TAtlasChunkRect rect{0, 0, FPicture.width(), FPicture.height()};
  if (item != image) {
    rect = {};
    // Of several chunks sharing the name, the last one is shown.
    for (const TAtlasChunk& chunk : ChunksOf(image))
      if (chunk.Name == item->text(0)) rect = chunk.Rect;
  }
  ShowRect(rect);
  FtxtImageSize->setText(tr("Image Size: %1x%2")
                             .arg(rect.Right - rect.Left)
                             .arg(rect.Bottom - rect.Top));
}

void TImageManagerFrm::ShowRect(const TAtlasChunkRect& ARect) {
  FShownRect = ARect;
  LayoutPicture();
  FrectChunk->show();
  FrectChunk->raise();
  FnbSel[0]->setValue(ARect.Left);
  FnbSel[1]->setValue(ARect.Top);
  FnbSel[2]->setValue(ARect.Right);
  FnbSel[3]->setValue(ARect.Bottom);
  FtxtSelectedRect->setText(tr("Selected Rect: %1,%2,%3,%4")
                                .arg(ARect.Left)
                                .arg(ARect.Top)
                                .arg(ARect.Right - ARect.Left)
                                .arg(ARect.Bottom - ARect.Top));
}

void TImageManagerFrm::ImageMouseDown(const QPointF& APos) {
  QTreeWidgetItem* image = SelectedImageItem();
  if (!image) return;
  const QPoint pixel = PixelAt(APos);
  const int x = pixel.x();
  const int y = pixel.y();
  for (const TAtlasChunk& chunk : ChunksOf(image)) {
    const TAtlasChunkRect& r = chunk.Rect;
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) continue;
    ShowRect(r);
    for (int i = 0; i < image->childCount(); ++i)
      if (image->child(i)->text(0) == chunk.Name) FtvImages->setCurrentItem(image->child(i));
    return;
  }
}

}  // namespace nuvek
