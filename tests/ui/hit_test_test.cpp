#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ui/manager.h"
#include "ui/paint_box.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

// The hit rule written out plainly through the public readers, to compare the tree's
// own (indexed) hit test against.
bool Matches(const TAControl* C, TPointF Pos) {
  const TPointF local{Pos.X - static_cast<float>(C->GetClientLeft()),
                      Pos.Y - static_cast<float>(C->GetClientTop())};
  return C->GetClientRect().Contains(local) && C->IsVisible();
}

TAControl* LastMatchingPlain(const TWControl* W, TPointF Pos) {
  if (const auto* list = W->GetControls())
    for (auto it = list->rbegin(); it != list->rend(); ++it)
      if (Matches(*it, Pos)) return *it;
  return nullptr;
}

TAControl* ReferenceHit(const TWControl* W, TPointF Pos) {
  TAControl* result = nullptr;
  if (const auto* list = W->GetWControls())
    for (auto it = list->rbegin(); it != list->rend() && !result; ++it) {
      if ((*it)->GetWControls()) result = ReferenceHit(*it, Pos);
      if (!result && Matches(*it, Pos)) result = *it;
    }
  if (auto* w = dynamic_cast<TWControl*>(result))
    if (TAControl* plain = LastMatchingPlain(w, Pos)) result = plain;
  if (!result) result = LastMatchingPlain(W, Pos);
  return result;
}

bool IsInside(const TAControl* C, const TAControl* Ancestor) {
  for (; C; C = C->GetParent())
    if (C == Ancestor) return true;
  return false;
}

void Collect(TWControl* W, std::vector<TAControl*>& All, std::vector<TWControl*>& Windowed) {
  Windowed.push_back(W);
  for (int i = 0; i < W->ControlCount(); ++i) {
    TAControl* c = W->GetControl(i);
    All.push_back(c);
    if (auto* w = dynamic_cast<TWControl*>(c)) Collect(w, All, Windowed);
  }
}

TEST(HitTest, SeesEveryChangeMadeAfterAnEarlierTest) {
  TAControlManager manager(nullptr, nullptr, nullptr);
  TWRoot* root = manager.GetRoot();
  root->SetBounds(3, 4, 0, 0);
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto randomBounds = [&](TAControl* c) {
    c->SetBounds(pick(120) - 10, pick(120) - 10, pick(60) - 5, pick(60) - 5);
  };
  auto addChild = [&](TWControl* parent) {
    TAControl* c = pick(2) ? static_cast<TAControl*>(new TWControl(parent)) : new TAPaintBox(parent);
    randomBounds(c);
  };
  // Lists longer than a block of the index, and nested containers.
  for (int f = 0; f < 3; ++f) {
    auto* form = new TWControl(root);
    form->SetBounds(pick(40), pick(40), 100 + pick(40), 100 + pick(40));
    for (int i = 0; i < 40; ++i) addChild(form);
  }

  for (int step = 0; step < 400; ++step) {
    std::vector<TAControl*> all;
    std::vector<TWControl*> windowed;
    Collect(root, all, windowed);
    if (all.size() < 20) {
      addChild(root);
      continue;
    }
    TAControl* c = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    TWControl* w = windowed[static_cast<std::size_t>(pick(static_cast<int>(windowed.size())))];
    switch (pick(8)) {
      case 0: randomBounds(c); break;
      case 1: c->SetVisible(!c->GetVisible()); break;
      case 2: pick(2) ? c->BringToFront() : c->SendToBack(); break;
      case 3: addChild(w); break;
      case 4: delete c; break;
      case 5:
        if (!IsInside(w, c)) c->SetParent(w);
        break;
      case 6: if (c->GetParent()) c->GetParent()->SetChildOrder(c, pick(50)); break;
      default: if (w != root) w->SetLeft(w->GetLeft() + pick(9) - 4); break;
    }
    for (int probe = 0; probe < 20; ++probe) {
      // Whole and fractional points, so edges are hit exactly.
      const TPointF pos{static_cast<float>(pick(280)) - 20 + (pick(4) == 0 ? 0.5f : 0.0f),
                        static_cast<float>(pick(280)) - 20};
      ASSERT_EQ(root->ControlAtPos(pos, true, true, true), ReferenceHit(root, pos))
          << "step " << step << " at " << pos.X << "," << pos.Y;
    }
  }
}

TEST(HitTest, NestedTargetsAndTheWindowedOnlyAndOneLevelForms) {
  TAControlManager manager(nullptr, nullptr, nullptr);
  auto* form = new TWControl(manager.GetRoot());
  form->SetBounds(10, 10, 200, 200);
  auto* panel = new TWControl(form);
  panel->SetBounds(20, 20, 100, 100);
  auto* box = new TAPaintBox(form);
  box->SetBounds(0, 0, 50, 50);
  auto* inner = new TWControl(form);
  inner->SetBounds(60, 60, 10, 10);
  EXPECT_EQ(manager.GetRoot()->ControlAtPos({75, 75}, true, true, true), inner);
  // A windowed grandchild added after a test turns the panel into a container.
  auto* deep = new TWControl(panel);
  deep->SetBounds(5, 5, 10, 10);
  EXPECT_EQ(manager.GetRoot()->ControlAtPos({36, 36}, true, true, true), deep);
  EXPECT_EQ(manager.GetRoot()->ControlAtPos({36, 36}, true, true, false), box);
  EXPECT_EQ(form->ControlAtPos({36, 36}, true, false, true), box);
  delete deep;
  EXPECT_EQ(manager.GetRoot()->ControlAtPos({36, 36}, true, true, true), panel);
}

}  // namespace
}  // namespace nuvek
