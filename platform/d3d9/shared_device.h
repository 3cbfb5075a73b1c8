#pragma once

// The host's one Direct3D 9 object and device, made on first request and shared by
// everything that renders in the process (the hosting toolkit's role on Windows), drawing
// into a memory image of the host's. Whether the object offers the 9Ex interface is the
// host's choice, so both paths of the backend can run.

#include "platform/d3d9/d3d9.h"

namespace nuvek {

enum class TD3D9SharedMode { Vista, Legacy };

// The object made with Direct3DCreate9Ex (Vista, the default) or Direct3DCreate9 (Legacy).
// Choosing another mode drops the current object and device (and the bound image); the
// next request makes new ones. Call it only while nothing holds them.
void D3D9SelectSharedMode(TD3D9SharedMode Mode);
TD3D9SharedMode D3D9SharedMode();

// No reference is added: the objects live until the mode changes or the program ends.
IDirect3D9* D3D9SharedObject();
IDirect3DDevice9* D3D9SharedDevice();

// Makes Bits (Width x Height texels of Format, RowPitch bytes per row) the shared device's
// back buffer and render target, with a viewport over it. The memory must outlive the
// binding. Draws may still be running when the drawing calls return: call Flush on the
// shared device before reading the memory. False for bad arguments.
bool D3D9BindSharedTarget(void* Bits, UINT Width, UINT Height, UINT RowPitch, D3DFORMAT Format = D3DFMT_X8R8G8B8);
// Waits for the draws into the memory image and forgets it.
void D3D9UnbindSharedTarget();

}  // namespace nuvek
