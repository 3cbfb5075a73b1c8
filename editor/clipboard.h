#pragma once

// Controls on the system clipboard. A copy carries the controls with everything beneath
// them twice: as the text form that `nuvek-ui dump` prints (a root record holding the
// copied controls, so it can be edited in a text editor, compiled, or pasted back) and
// as the binary component stream under a private MIME type, which a paste prefers.
//
// Reading the clipboard builds nothing in the document: it reads the records into a
// tree of their own (the reader's checks included) and hands back snapshots, which the
// editor manager rebuilds under the paste target.

#include "ui/control_snapshot.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QMimeData;

namespace nuvek {

class TAControl;

inline constexpr const char* kControlsMimeType = "application/x-nuvek-ui";

// Copies of AControls (each with its subtree) in both forms.
QMimeData* ControlsToMime(const std::vector<const TAControl*>& AControls);
// The text form alone.
QString ControlsToText(const std::vector<const TAControl*>& AControls);

// Whether AData may hold controls (the private form or any text).
bool MayHoldControls(const QMimeData* AData);

// The controls of the clipboard's private form or, without it, of its text: a root
// record's children, or a single control record. A string the records leave out is
// empty, as the writer leaves out only empty strings. Throws EEditorError with a message
// for the designer ("The clipboard holds no controls: ...") when the data does not read.
std::vector<TTreeSnapshot> ControlsFromMime(const QMimeData* AData);
std::vector<TTreeSnapshot> ControlsFromText(const QString& AText);

}  // namespace nuvek
