// editor/types.cpp, which the designer's file readers need, also builds inspector rows
// whose descriptions come from the whole designer. The readers' fuzz targets never build
// a row, so they link this in place of the designer.
#include <cstdlib>

#include "editor/property_rows.h"

namespace nuvek {

const TRowDescription& DescribeRow(TEditorControlType, const QString&) { std::abort(); }

}  // namespace nuvek
