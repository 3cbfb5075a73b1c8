#include "render/d3d/renderer_backend.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "base/ascii.h"

namespace nuvek {

namespace {

std::optional<TRendererBackend> gDeclared;

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.front()))) Text.remove_prefix(1);
  while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.back()))) Text.remove_suffix(1);
  return Text;
}

}  // namespace

std::optional<TRendererBackend> ParseRendererBackend(std::string_view Text) {
  Text = Trimmed(Text);
  if (SameText(Text, "d3d11")) return TRendererBackend::D3D11;
  if (SameText(Text, "d3d9")) return TRendererBackend::D3D9;
  return std::nullopt;
}

const char* RendererBackendName(TRendererBackend Backend) {
  return Backend == TRendererBackend::D3D9 ? "d3d9" : "d3d11";
}

TRendererBackend ResolveRendererBackend(std::string_view ConfigValue, const char* EnvValue) {
  if (EnvValue)
    if (const auto fromEnv = ParseRendererBackend(EnvValue)) return *fromEnv;
  return ParseRendererBackend(ConfigValue).value_or(TRendererBackend::D3D11);
}

TRendererBackend HostRendererBackend() {
  return gDeclared ? *gDeclared : ResolveRendererBackend({}, std::getenv("NUVEK_RENDERER"));
}

void SetHostRendererBackend(TRendererBackend Backend) { gDeclared = Backend; }

void ClearHostRendererBackend() { gDeclared.reset(); }

}  // namespace nuvek
