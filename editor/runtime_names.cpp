#include "editor/runtime_names.h"

namespace nuvek::rt {

const TRuntimeName Caption{"Caption", {ectButton, ectLabel, ectCheckBox, ectRadioButton,
    ectProgressBar, ectMemo}};
const TRuntimeName Image{"Image", {ectForm, ectButton, ectLabel, ectEditBox, ectImage, ectListBox,
    ectCheckBox, ectRadioButton, ectProgressBar, ectMemo}};
const TRuntimeName ImageHover{"ImageHover", {ectButton}};
const TRuntimeName ImagePressed{"ImagePressed", {ectButton}};
const TRuntimeName ImageDisabled{"ImageDisabled", {ectButton}};
const TRuntimeName ImagePosition{"ImagePosition", {ectProgressBar}};
const TRuntimeName Transparent{"Transparent", {ectButton, ectLabel, ectListBox, ectCheckBox,
    ectRadioButton, ectProgressBar, ectMemo}};
const TRuntimeName WordWrap{"WordWrap", {ectLabel, ectMemo}};
const TRuntimeName CanMove{"CanMove", {ectForm}};
const TRuntimeName CanMoveHandle{"CanMoveHandle", {ectLabel, ectImage, ectProgressBar, ectPaintBox}};
const TRuntimeName Border{"Border", {ectForm, ectButton, ectLabel, ectEditBox, ectImage,
    ectListBox, ectProgressBar}};
const TRuntimeName Margin{"Margin", {ectForm, ectButton, ectLabel, ectEditBox, ectListBox,
    ectProgressBar}};
const TRuntimeName Shadow{"Shadow", {ectForm, ectButton}};
const TRuntimeName Font{"Font", {ectButton, ectLabel, ectEditBox, ectListBox, ectCheckBox,
    ectRadioButton, ectProgressBar, ectMemo}};
const TRuntimeName FocusRect{"FocusRect", {ectButton, ectEditBox, ectListBox}};
const TRuntimeName TextHorzAlign{"TextHorzAlign", {ectButton, ectLabel, ectEditBox}};
const TRuntimeName TextVertAlign{"TextVertAlign", {ectButton, ectLabel, ectEditBox}};
const TRuntimeName Text{"Text", {ectEditBox}};
const TRuntimeName MaxLength{"MaxLength", {ectEditBox}};
const TRuntimeName ReadOnly{"ReadOnly", {ectEditBox, ectCheckBox, ectRadioButton}};
const TRuntimeName AutoSelect{"AutoSelect", {ectEditBox}};
const TRuntimeName LineHeight{"LineHeight", {ectListBox}};
const TRuntimeName ItemIndex{"ItemIndex", {ectListBox}};
const TRuntimeName Lines{"Lines", {ectListBox}};
const TRuntimeName UpButton{"UpButton", {ectListBox}};
const TRuntimeName DownButton{"DownButton", {ectListBox}};
const TRuntimeName ScrollButton{"ScrollButton", {ectListBox}};
const TRuntimeName Box{"Box", {ectCheckBox, ectRadioButton}};
const TRuntimeName Checked{"Checked", {ectCheckBox, ectRadioButton}};
const TRuntimeName Display{"Display", {ectProgressBar}};
const TRuntimeName Max{"Max", {ectProgressBar}};
const TRuntimeName Min{"Min", {ectProgressBar}};
const TRuntimeName Position{"Position", {ectProgressBar}};

}  // namespace nuvek::rt
