#include "editor/control_kinds.h"

#include "editor/control_types.h"
#include "editor/memo_paint_box.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/paint_box.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/track_bar.h"

#include <algorithm>

namespace nuvek {

namespace {

template <class P>
std::unique_ptr<TEditorControl> Make(QGraphicsItem* AOwner, TImageMap* AImageMap) {
  return std::make_unique<P>(AOwner, AImageMap);
}

// The kind's creating operation, by member pointer.
template <class P, class R, R* (P::*Create)(TComponent*)>
TAControl* CreateWith(TEditorControl& AProxy, TComponent* AOwner) {
  return (static_cast<P&>(AProxy).*Create)(AOwner);
}

constexpr TDefaultPicture kButton[] = {{"Image", "button"}};
constexpr TDefaultPicture kEditBox[] = {{"Image", "editbox"}};
constexpr TDefaultPicture kImage[] = {{"Image", "image"}};
constexpr TDefaultPicture kListBox[] = {{"Image", "listbox"},
                                        {"ImageDownButton", "listbox_downbutton"},
                                        {"ImageUpButton", "listbox_upbutton"},
                                        {"ImageScrollButton", "listbox_scrollbutton"}};
constexpr TDefaultPicture kCheckBox[] = {{"Image", ""},
                                         {"ImageBox", "checkbox_unchecked"},
                                         {"ImageBoxChecked", "checkbox_checked"}};
constexpr TDefaultPicture kRadioButton[] = {{"Image", ""},
                                            {"ImageBox", "radiobutton_unchecked"},
                                            {"ImageBoxChecked", "radiobutton_checked"}};
constexpr TDefaultPicture kProgressBar[] = {{"Image", "progressbar"},
                                            {"ImagePosition", "progressbar_position"}};

const TControlKind kKinds[] = {
    {ectButton, &TAButton::StaticClassInfo, &Make<TEditorButton>,
     &CreateWith<TEditorButton, TAControl, &TEditorButton::CreateAButton>, true, kButton,
     "actAddButton", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add Button"), 30},
    {ectLabel, &TALabel::StaticClassInfo, &Make<TEditorLabel>,
     &CreateWith<TEditorLabel, TAControl, &TEditorLabel::CreateALabel>, true, {}, "actAddLabel",
     QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add Label"), 31},
    {ectEditBox, &TAEditBox::StaticClassInfo, &Make<TEditorEditBox>,
     &CreateWith<TEditorEditBox, TAControl, &TEditorEditBox::CreateAEditBox>, true, kEditBox,
     "actAddEditBox", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add EditBox"), 32},
    {ectImage, &TAImage::StaticClassInfo, &Make<TEditorImage>,
     &CreateWith<TEditorImage, TAControl, &TEditorImage::CreateAImage>, true, kImage,
     "actAddImage", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add Image"), 33},
    {ectListBox, &TAListBox::StaticClassInfo, &Make<TEditorListBox>,
     &CreateWith<TEditorListBox, TAControl, &TEditorListBox::CreateAListBox>, true, kListBox,
     "actAddListBox", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add ListBox"), 34},
    {ectCheckBox, &TACheckBox::StaticClassInfo, &Make<TEditorCheckBox>,
     &CreateWith<TEditorCheckBox, TAControl, &TEditorCheckBox::CreateACheckBox>, true, kCheckBox,
     "actAddCheckBox", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add CheckBox"), 36},
    {ectRadioButton, &TARadioButton::StaticClassInfo, &Make<TEditorRadioButton>,
     &CreateWith<TEditorRadioButton, TAControl, &TEditorRadioButton::CreateARadioButton>, true,
     kRadioButton, "actAddRadioButton", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add RadioButton"), 37},
    {ectProgressBar, &TAProgressBar::StaticClassInfo, &Make<TEditorProgressBar>,
     &CreateWith<TEditorProgressBar, TAControl, &TEditorProgressBar::CreateAProgressBar>, true,
     kProgressBar, "actAddProgressBar", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add ProgressBar"), 38},
    {ectTrackBar, &TATrackBar::StaticClassInfo, &Make<TEditorTrackBar>,
     &CreateWith<TEditorTrackBar, TAControl, &TEditorTrackBar::CreateATrackBar>, true, {},
     "actAddTrackBar", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add TrackBar"), 39},
    {ectMemo, &TAMemo::StaticClassInfo, &Make<TEditorMemo>,
     &CreateWith<TEditorMemo, TAControl, &TEditorMemo::CreateAMemo>, true, {}, "actAddMemo",
     QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add Memo"), 40},
    {ectPaintBox, &TAPaintBox::StaticClassInfo, &Make<TEditorPaintBox>,
     &CreateWith<TEditorPaintBox, TAControl, &TEditorPaintBox::CreateAPaintBox>, false, {},
     nullptr, nullptr, -1},
    // Forms are top-level only: a form inside a form is kept behind a placeholder.
    {ectForm, &TAForm::StaticClassInfo, &Make<TEditorForm>, &CreateWith<TEditorForm, TAForm, &TEditorForm::CreateAForm>,
     false, {}, "actAddForm", QT_TRANSLATE_NOOP("nuvek::TMainFrm", "Add Form"), 29},
    {ectUnknown, nullptr, &Make<TEditorUnknown>, nullptr, false, {}, nullptr, nullptr, -1},
};

}  // namespace

std::span<const TControlKind> ControlKinds() { return kKinds; }

const TControlKind& ControlKind(TEditorControlType AKind) {
  const auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                               [&](const TControlKind& k) { return k.Kind == AKind; });
  return it != std::end(kKinds) ? *it : ControlKind(ectUnknown);
}

const TControlKind& ControlKindOf(const TAControl* AControl) {
  if (AControl)
    for (const TControlKind& kind : kKinds)
      if (kind.RuntimeClass && kind.Kind != ectForm && AControl->ClassInfo().InheritsFrom(kind.RuntimeClass()))
        return kind;
  return ControlKind(ectUnknown);
}

}  // namespace nuvek
