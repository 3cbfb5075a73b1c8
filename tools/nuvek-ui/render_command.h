#pragma once

#include <string>
#include <vector>

namespace nuvek {

// The render command's help text.
const char* RenderUsage();
// Runs `nuvek-ui render` with the arguments after "render": 0 when written (and equal to
// the golden picture), 1 when it differs, 2 for a usage error. Other failures (an
// unreadable file, no such form, no renderer) are thrown with their message.
int RunRender(const std::vector<std::string>& Args);

}  // namespace nuvek
