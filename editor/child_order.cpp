#include "editor/child_order.h"

#include "editor/controls.h"
#include "ui/wcontrol.h"

#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>

namespace nuvek {

namespace {

bool IsWindowed(const TAControl* AControl) { return dynamic_cast<const TWControl*>(AControl); }

// The runtime list AControl sits in, as plain pointers; empty without a parent.
std::vector<TAControl*> RuntimeList(const TAControl* AControl) {
  std::vector<TAControl*> list;
  const TWControl* parent = AControl ? AControl->GetParent() : nullptr;
  if (!parent) return list;
  if (IsWindowed(AControl)) {
    if (const auto* w = parent->GetWControls()) list.assign(w->begin(), w->end());
  } else if (const auto* p = parent->GetControls()) {
    list.assign(p->begin(), p->end());
  }
  return list;
}

// Every node below ANode (itself included) that is expanded, so a move can put it back.
void CollectExpanded(QTreeWidgetItem* ANode, std::vector<QTreeWidgetItem*>& AOut) {
  if (ANode->isExpanded()) AOut.push_back(ANode);
  for (int i = 0; i < ANode->childCount(); ++i) CollectExpanded(ANode->child(i), AOut);
}

// The siblings' nodes that share one parent node take the places they hold now, in AOrder.
void ReorderNodes(const std::vector<TEditorControl*>& AOrder) {
  QTreeWidget* tree = nullptr;
  QTreeWidgetItem* parent = nullptr;
  std::vector<QTreeWidgetItem*> nodes;
  for (TEditorControl* proxy : AOrder) {
    QTreeWidgetItem* node = proxy->BindNode();
    if (!node || !node->treeWidget()) continue;
    if (!tree) {
      tree = node->treeWidget();
      parent = node->parent() ? node->parent() : tree->invisibleRootItem();
    }
    if (node->treeWidget() != tree || (node->parent() ? node->parent() : tree->invisibleRootItem()) != parent)
      continue;
    nodes.push_back(node);
  }
  if (nodes.size() < 2) return;
  std::vector<int> places;
  for (QTreeWidgetItem* node : nodes) places.push_back(parent->indexOfChild(node));
  std::vector<int> sorted = places;
  std::sort(sorted.begin(), sorted.end());
  if (sorted == places) return;

  const QSignalBlocker quiet(tree);
  QTreeWidgetItem* current = tree->currentItem();
  std::vector<QTreeWidgetItem*> expanded;
  for (QTreeWidgetItem* node : nodes) CollectExpanded(node, expanded);
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) parent->takeChild(*it);
  for (std::size_t i = 0; i < nodes.size(); ++i) parent->insertChild(sorted[i], nodes[i]);
  for (QTreeWidgetItem* node : expanded) node->setExpanded(true);
  if (current) tree->setCurrentItem(current);
}

}  // namespace

int ChildOrderIndex(const TEditorControl& AControl) {
  const std::vector<TAControl*> list = RuntimeList(AControl.NuvekControl());
  const auto it = std::find(list.begin(), list.end(), AControl.NuvekControl());
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int ChildOrderCount(const TEditorControl& AControl) {
  return static_cast<int>(RuntimeList(AControl.NuvekControl()).size());
}

std::vector<TEditorControl*> OrderedSiblings(const TEditorControl& AControl,
                                             const std::vector<TEditorControl*>& ASiblings) {
  std::map<const TAControl*, TEditorControl*> byRuntime;
  for (TEditorControl* s : ASiblings)
    if (s->NuvekControl()) byRuntime[s->NuvekControl()] = s;
  std::vector<TEditorControl*> ordered;
  for (TAControl* c : RuntimeList(AControl.NuvekControl()))
    if (auto it = byRuntime.find(c); it != byRuntime.end()) ordered.push_back(it->second);
  return ordered;
}

bool MoveChildOrder(TEditorControl& AControl, int AIndex,
                    const std::vector<TEditorControl*>& ASiblings) {
  TAControl* runtime = AControl.NuvekControl();
  TWControl* parent = runtime ? runtime->GetParent() : nullptr;
  if (!parent) return false;
  const int count = ChildOrderCount(AControl);
  AIndex = std::clamp(AIndex, 0, count - 1);
  if (AIndex == ChildOrderIndex(AControl)) return false;
  // Child numbering counts the plain children before the windowed ones.
  const int base = IsWindowed(runtime) && parent->GetControls()
                       ? static_cast<int>(parent->GetControls()->size())
                       : 0;
  parent->SetChildOrder(runtime, base + AIndex);

  // The whole sibling row in runtime order: plain ones, then windowed ones.
  std::map<const TAControl*, TEditorControl*> byRuntime;
  for (TEditorControl* s : ASiblings)
    if (s->NuvekControl()) byRuntime[s->NuvekControl()] = s;
  QList<TEditorControl*> order;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto it = byRuntime.find(parent->GetControl(i)); it != byRuntime.end())
      order.push_back(it->second);

  if (TEditorControl* parentProxy = AControl.Parent()) parentProxy->ReorderChilds(order);
  ReorderNodes(std::vector<TEditorControl*>(order.begin(), order.end()));
  return true;
}

}  // namespace nuvek
