#pragma once

// The host's one Direct3D 11 device and immediate context, made on first request and
// shared by everything that renders in the process (the hosting toolkit's role on
// Windows). The host renders into a memory image of its own: the preview window hands
// over its back buffer, tests and the command-line renderer a surface-sized image.

#include "platform/d3d11/d3d11.h"

namespace nuvek {

// No reference is added: the objects live until the end of the program.
ID3D11Device* D3D11SharedDevice();
ID3D11DeviceContext* D3D11SharedContext();

// Makes Bits (Width x Height texels of Format, RowPitch bytes per row) render target 0 of
// the shared context, with no depth buffer and a viewport over the whole image. The
// memory must outlive the binding (until the next bind or unbind). Draws may still be
// running when the drawing calls return: call Flush on the shared context before reading
// the memory. False for bad arguments.
bool D3D11BindSharedTarget(void* Bits, UINT Width, UINT Height, UINT RowPitch,
                           DXGI_FORMAT Format = DXGI_FORMAT_B8G8R8A8_UNORM);
// Waits for the draws into the memory image, unbinds it and forgets it.
void D3D11UnbindSharedTarget();

}  // namespace nuvek
