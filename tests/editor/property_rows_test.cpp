#include "editor_fixture.h"

#include "editor/control_kinds.h"
#include "editor/property_rows.h"
#include "ui/button.h"
#include "ui/style_enums.h"

#include <QMetaProperty>

#include <stdexcept>

namespace nuvek {
namespace {

using PropertyRows = EditorFixture;

// Every property a proxy publishes is described by the runtime's table: a proxy property
// whose runtime property is misspelt or missing fails here, and each proxy's rows are the
// rows the table describes.
TEST_F(PropertyRows, EveryProxyPropertyIsARuntimePropertyOfItsKind) {
  for (const TRowDescription& row : AllRowDescriptions())
    EXPECT_TRUE(row.Path.empty() || row.Property) << row.Row.toStdString();

  for (const TControlKind& kind : ControlKinds()) {
    SCOPED_TRACE(static_cast<int>(kind.Kind));
    std::unique_ptr<TEditorControl> proxy = kind.MakeProxy(surface, &manager->ImageMap());
    const QMetaObject* meta = proxy->metaObject();
    for (int i = TEditorControl::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
      const QString name = QString::fromLatin1(meta->property(i).name());
      SCOPED_TRACE(name.toStdString());
      ASSERT_NO_THROW(DescribeRow(kind.Kind, name));
    }
    for (const TProperty& row : proxy->PropertyList().Properties) {
      const TRowDescription& described = DescribeRow(kind.Kind, row.Name);
      EXPECT_EQ(row.Type, described.Type) << row.Name.toStdString();
      EXPECT_EQ(row.Items, described.Items) << row.Name.toStdString();
      EXPECT_GE(meta->indexOfProperty(row.Name.toLatin1().constData()), 0) << row.Name.toStdString();
    }
  }
}

TEST_F(PropertyRows, TypesAndChoicesComeFromTheRuntimeTable) {
  struct TCase {
    TEditorControlType Kind;
    const char* Row;
    TPropertyType Type;
    QStringList Items;
  };
  const TCase cases[] = {
      {ectButton, "FontName", ptList, {"simsun", "number_style01"}},  // a choice hint
      {ectButton, "FontColor", ptColor, {}},                           // a colour hint
      {ectButton, "FontStyle", ptEnumSet, EnumNames(TEnumTraits<TFontStyle>::Info())},
      {ectLabel, "TextHorzAlign", ptList, {"taCenter", "taLeading", "taTrailing"}},
      {ectProgressBar, "Display", ptList, {"pdNone", "pdValue", "pdPercentage", "pdCustom"}},
      {ectCheckBox, "ImageBoxChecked", ptImage, {}},
      {ectListBox, "Items", ptStrings, {}},
      {ectMemo, "Lines", ptStrings, {}},
      {ectEditBox, "MaxLength", ptInteger, {}},
      {ectForm, "CanMove", ptBoolean, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Row);
    const TRowDescription& row = DescribeRow(c.Kind, c.Row);
    EXPECT_EQ(row.Type, c.Type);
    EXPECT_EQ(row.Items, c.Items);
  }
  EXPECT_THROW(DescribeRow(ectButton, "Captoin"), std::logic_error);
  EXPECT_EQ(ResolvePropertyPath(TAButton::StaticClassInfo(), "Font.Colour.Top"), nullptr);
}

}  // namespace
}  // namespace nuvek
