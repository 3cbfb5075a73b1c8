#include "ui/errors.h"

namespace nuvek {

std::string FormatMessage(std::string_view Pattern, std::initializer_list<std::string_view> Args) {
  std::string out;
  out.reserve(Pattern.size() + 32);
  auto arg = Args.begin();
  for (std::size_t i = 0; i < Pattern.size(); ++i) {
    if (Pattern[i] == '%' && i + 1 < Pattern.size() && Pattern[i + 1] == 's' && arg != Args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += Pattern[i];
    }
  }
  return out;
}

}  // namespace nuvek
