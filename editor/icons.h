#pragma once

#include <QIcon>

namespace nuvek {

// The editor's action icons, drawn in code so the editor ships no picture files.
// Indices are fixed: 0 "New" ... 40 "Add_Memo", see EditorIconName.
inline constexpr int EditorIconCount = 41;

// A null icon for an index outside 0..EditorIconCount-1.
QIcon EditorIcon(int AIndex);
// "New", "Open", ...; empty for an index outside the range.
const char* EditorIconName(int AIndex);

// The image picker's tree icons: 0 root, 1 folder, 2..4 images at depth 0..2 below their
// folder, 5 chunk. The folder and chunk icons are 16 by 16 pixels, the others 18 by 18.
inline constexpr int PickerIconCount = 6;
QIcon PickerIcon(int AIndex);

}  // namespace nuvek
