#include "editor_fixture.h"

#include "editor/control_kinds.h"
#include "ui/control.h"
#include "ui/form.h"

#include <set>

namespace nuvek {
namespace {

using ControlKinds = EditorFixture;

// Every entry builds its own kind of proxy and runtime control, and a runtime control of
// its class is found again under it; a form inside a form stays a placeholder.
TEST_F(ControlKinds, EachEntryMakesAndFindsItsOwnKind) {
  manager->AddForm(&tree);
  TAControl* form = Last()->NuvekControl();
  std::set<int> kinds;
  for (const TControlKind& kind : nuvek::ControlKinds()) {
    SCOPED_TRACE(static_cast<int>(kind.Kind));
    EXPECT_TRUE(kinds.insert(kind.Kind).second) << "listed twice";
    EXPECT_EQ(&ControlKind(kind.Kind), &kind);
    std::unique_ptr<TEditorControl> proxy = kind.MakeProxy(surface, &manager->ImageMap());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->ControlType(), kind.Kind);
    if (!kind.CreateRuntime) continue;
    ASSERT_NE(kind.RuntimeClass, nullptr);
    TComponent* owner = kind.Kind == ectForm ? static_cast<TComponent*>(manager->GetRoot()) : form;
    TAControl* runtime = kind.CreateRuntime(*proxy, owner);
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(&runtime->ClassInfo(), &kind.RuntimeClass());
    EXPECT_EQ(proxy->NuvekControl(), runtime);
    EXPECT_EQ(ControlKindOf(runtime).Kind, kind.Kind == ectForm ? ectUnknown : kind.Kind);
    proxy.reset();
    delete runtime;
  }
  EXPECT_TRUE(kinds.count(ectUnknown));
  EXPECT_EQ(ControlKindOf(nullptr).Kind, ectUnknown);
}

}  // namespace
}  // namespace nuvek
