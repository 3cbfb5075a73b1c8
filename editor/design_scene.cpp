#include "editor/design_scene.h"

#include <QGraphicsScene>

namespace nuvek {

void PrepareDesignScene(QGraphicsScene& AScene) { AScene.setItemIndexMethod(QGraphicsScene::NoIndex); }

}  // namespace nuvek
