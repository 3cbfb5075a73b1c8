#pragma once

// Which Direct3D flavour the host renders with. On Windows the toolkit's rendering
// context decides; here the host declares it: Direct3D 11 unless the editor's
// configuration ("[system] renderer=d3d9") or the environment (NUVEK_RENDERER=d3d9)
// asks for Direct3D 9.

#include <optional>
#include <string_view>

namespace nuvek {

enum class TRendererBackend { D3D11, D3D9 };

// "d3d11" or "d3d9" in any letter case, surrounding blanks ignored; nothing otherwise.
std::optional<TRendererBackend> ParseRendererBackend(std::string_view Text);
// "d3d11" or "d3d9".
const char* RendererBackendName(TRendererBackend Backend);

// The environment names a flavour it knows (so a run can be forced either way), else the
// configuration's value, else Direct3D 11. EnvValue may be null.
TRendererBackend ResolveRendererBackend(std::string_view ConfigValue, const char* EnvValue);

// The flavour declared for this process: the last SetHostRendererBackend, or else
// ResolveRendererBackend without a configuration, read now from NUVEK_RENDERER.
TRendererBackend HostRendererBackend();
void SetHostRendererBackend(TRendererBackend Backend);
// Forgets the declaration (tests).
void ClearHostRendererBackend();

}  // namespace nuvek
