#pragma once

// A software Direct3D 9 for the renderer's Direct3D 9 backend and its tests: exactly the
// calls that backend makes, with Direct3D 9's rules (pixel centres at integer
// coordinates, the top-left fill rule, lines without their last pixel, fixed-function
// texture stages, alpha test, automatic mip generation, the three memory pools, device
// loss and Reset). It draws through the shared software rasterizer into system memory.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/com.h"
#include "platform/raster/buffer_memory.h"

namespace nuvek {

namespace raster {
class DrawPipeline;
struct DrawCall;
}  // namespace raster
namespace d3d9sw {
struct DrawInput;
struct FixedFunction;
}  // namespace d3d9sw

using DWORD = std::uint32_t;
using INT = std::int32_t;
using HANDLE = void*;
using HWND = void*;

// ---------------------------------------------------------------------------------------
// Constants

inline constexpr UINT D3D_SDK_VERSION = 32;
inline constexpr UINT D3DADAPTER_DEFAULT = 0;

inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866u);
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);

enum D3DFORMAT : DWORD {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_R3G3B2 = 27,
  D3DFMT_A8 = 28,
  D3DFMT_A8R3G3B2 = 29,
  D3DFMT_X4R4G4B4 = 30,
  D3DFMT_A2B10G10R10 = 31,
  D3DFMT_A8B8G8R8 = 32,
  D3DFMT_X8B8G8R8 = 33,
  D3DFMT_G16R16 = 34,
  D3DFMT_A2R10G10B10 = 35,
  D3DFMT_A16B16G16R16 = 36,
  D3DFMT_L8 = 50,
  D3DFMT_A8L8 = 51,
  D3DFMT_A4L4 = 52,
  D3DFMT_D16_LOCKABLE = 70,
  D3DFMT_D32 = 71,
  D3DFMT_D24S8 = 75,
  D3DFMT_D24X8 = 77,
  D3DFMT_D16 = 80,
  D3DFMT_L16 = 81,
  D3DFMT_D32F_LOCKABLE = 82,
  D3DFMT_VERTEXDATA = 100,
  D3DFMT_INDEX16 = 101,
  D3DFMT_INDEX32 = 102,
  D3DFMT_R16F = 111,
  D3DFMT_G16R16F = 112,
  D3DFMT_A16B16G16R16F = 113,
  D3DFMT_R32F = 114,
  D3DFMT_G32R32F = 115,
  D3DFMT_A32B32G32R32F = 116,
};

enum D3DPOOL : DWORD { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };
enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
enum D3DRESOURCETYPE : DWORD { D3DRTYPE_SURFACE = 1, D3DRTYPE_TEXTURE = 3 };
enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0, D3DMULTISAMPLE_NONMASKABLE = 1 };
enum D3DPRIMITIVETYPE : DWORD { D3DPT_POINTLIST = 1, D3DPT_LINELIST = 2, D3DPT_TRIANGLELIST = 4 };
enum D3DSWAPEFFECT : DWORD { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DSCANLINEORDERING : DWORD { D3DSCANLINEORDERING_UNKNOWN = 0, D3DSCANLINEORDERING_PROGRESSIVE = 1 };
enum D3DDISPLAYROTATION : DWORD { D3DDISPLAYROTATION_IDENTITY = 1 };

inline constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;
inline constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
inline constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;
inline constexpr DWORD D3DUSAGE_AUTOGENMIPMAP = 0x400;

inline constexpr DWORD D3DLOCK_READONLY = 0x10;
inline constexpr DWORD D3DLOCK_NOOVERWRITE = 0x1000;
inline constexpr DWORD D3DLOCK_DISCARD = 0x2000;

inline constexpr DWORD D3DCLEAR_TARGET = 0x1;
inline constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
inline constexpr DWORD D3DCLEAR_STENCIL = 0x4;

inline constexpr DWORD D3DFVF_XYZRHW = 0x004;
inline constexpr DWORD D3DFVF_DIFFUSE = 0x040;
inline constexpr DWORD D3DFVF_TEX1 = 0x100;

enum D3DRENDERSTATETYPE : DWORD {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_LIGHTING = 137,
  D3DRS_BLENDOP = 171,
  D3DRS_SCISSORTESTENABLE = 174,
  D3DRS_ANTIALIASEDLINEENABLE = 176,
  D3DRS_SEPARATEALPHABLENDENABLE = 206,
  D3DRS_SRCBLENDALPHA = 207,
  D3DRS_DESTBLENDALPHA = 208,
  D3DRS_BLENDOPALPHA = 209,
};
inline constexpr int kD3D9RenderStates = 210;

enum D3DZBUFFERTYPE : DWORD { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
enum D3DFILLMODE : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DCMPFUNC : DWORD {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};
enum D3DBLEND : DWORD {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
};
enum D3DBLENDOP : DWORD {
  D3DBLENDOP_ADD = 1,
  D3DBLENDOP_SUBTRACT = 2,
  D3DBLENDOP_REVSUBTRACT = 3,
  D3DBLENDOP_MIN = 4,
  D3DBLENDOP_MAX = 5,
};

enum D3DTEXTURESTAGESTATETYPE : DWORD {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
};
inline constexpr int kD3D9StageStates = 7;
enum D3DTEXTUREOP : DWORD { D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4 };
inline constexpr DWORD D3DTA_DIFFUSE = 0;
inline constexpr DWORD D3DTA_CURRENT = 1;
inline constexpr DWORD D3DTA_TEXTURE = 2;

enum D3DSAMPLERSTATETYPE : DWORD {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
};
inline constexpr int kD3D9SamplerStates = 8;
enum D3DTEXTUREFILTERTYPE : DWORD { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };
enum D3DTEXTUREADDRESS : DWORD {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4,
};

// ---------------------------------------------------------------------------------------
// Records

struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};

struct D3DDISPLAYMODE {
  UINT Width = 0, Height = 0, RefreshRate = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct D3DDISPLAYMODEEX {
  UINT Size = sizeof(D3DDISPLAYMODEEX);
  UINT Width = 0, Height = 0, RefreshRate = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  D3DSCANLINEORDERING ScanLineOrdering = D3DSCANLINEORDERING_UNKNOWN;
};

struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth = 0, BackBufferHeight = 0;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  UINT BackBufferCount = 0;
  D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
  DWORD MultiSampleQuality = 0;
  D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
  HWND hDeviceWindow = nullptr;
  BOOL Windowed = 1;
  BOOL EnableAutoDepthStencil = 0;
  D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  DWORD Flags = 0;
  UINT FullScreen_RefreshRateInHz = 0;
  UINT PresentationInterval = 0;
};

// The capabilities the backend reads, and a few it may print.
struct D3DCAPS9 {
  D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
  UINT AdapterOrdinal = 0;
  DWORD Caps = 0, Caps2 = 0, Caps3 = 0;
  DWORD PrimitiveMiscCaps = 0, RasterCaps = 0, SrcBlendCaps = 0, DestBlendCaps = 0, AlphaCmpCaps = 0;
  DWORD TextureCaps = 0, TextureFilterCaps = 0, TextureAddressCaps = 0;
  DWORD MaxTextureWidth = 0, MaxTextureHeight = 0;
  DWORD MaxSimultaneousTextures = 0, MaxTextureBlendStages = 0;
  DWORD MaxPrimitiveCount = 0, MaxVertexIndex = 0, MaxStreams = 0, MaxStreamStride = 0;
  DWORD VertexShaderVersion = 0, PixelShaderVersion = 0;
};

struct D3DVIEWPORT9 {
  DWORD X = 0, Y = 0, Width = 0, Height = 0;
  float MinZ = 0, MaxZ = 1;
  bool operator==(const D3DVIEWPORT9&) const = default;
};

struct D3DLOCKED_RECT {
  INT Pitch = 0;
  void* pBits = nullptr;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
  DWORD Usage = 0;
  D3DPOOL Pool = D3DPOOL_DEFAULT;
  D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
  DWORD MultiSampleQuality = 0;
  UINT Width = 0, Height = 0;
};

struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format = D3DFMT_VERTEXDATA;
  DWORD Usage = 0;
  D3DPOOL Pool = D3DPOOL_DEFAULT;
  UINT Size = 0;
  DWORD FVF = 0;
};

struct D3DINDEXBUFFER_DESC {
  D3DFORMAT Format = D3DFMT_INDEX16;
  DWORD Usage = 0;
  D3DPOOL Pool = D3DPOOL_DEFAULT;
  UINT Size = 0;
};

// ---------------------------------------------------------------------------------------
// Interfaces

class IDirect3DDevice9;
class IDirect3DTexture9;
class IDirect3DPixelShader9;   // never made: only null is set
class IDirect3DVertexShader9;  // never made: only null is set

// A resource of a device: counts itself among the device's DEFAULT-pool objects, which
// must all be gone before the device can be reset.
class IDirect3DResource9 : public IUnknown {
 public:
  D3DPOOL Pool() const { return FPool; }

 protected:
  IDirect3DResource9(IDirect3DDevice9* device, D3DPOOL pool);
  ~IDirect3DResource9() override;

  IDirect3DDevice9* FDevice;  // outlives every resource: the device holds the count
  D3DPOOL FPool;
};

// One mip level of a texture (a depth-stencil surface is level 0 of a hidden one) or a
// surface over host memory.
class IDirect3DSurface9 final : public IUnknown {
 public:
  HRESULT GetDesc(D3DSURFACE_DESC* pDesc) const;
  HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags);
  HRESULT UnlockRect();

 private:
  friend class IDirect3DDevice9;
  friend class IDirect3DTexture9;
  friend struct d3d9sw::DrawInput;
  IDirect3DSurface9() = default;

  ComPtr<IDirect3DTexture9> FContainer;  // null for a surface of its own
  UINT FLevel = 0;
  D3DSURFACE_DESC FDesc;
  std::uint8_t* FBits = nullptr;
  UINT FPitch = 0;
  std::unique_ptr<std::uint8_t[]> FStorage;  // null over host memory or inside a container
};

class IDirect3DTexture9 final : public IDirect3DResource9 {
 public:
  // Textures with automatic mip generation show one level, as in Direct3D 9.
  DWORD GetLevelCount() const;
  HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) const;
  HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel);
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags);
  HRESULT UnlockRect(UINT Level);
  void GenerateMipSubLevels();

 private:
  friend class IDirect3DDevice9;
  friend class IDirect3DSurface9;
  friend struct d3d9sw::DrawInput;
  struct Level {
    std::uint8_t* Bits;
    UINT Width, Height, Pitch;
  };
  IDirect3DTexture9(IDirect3DDevice9* device, D3DPOOL pool) : IDirect3DResource9(device, pool) {}

  D3DSURFACE_DESC FDesc;  // of level 0
  std::vector<Level> FLevels;
  std::unique_ptr<std::uint8_t[]> FStorage;
  bool FMipsStale = false;  // automatic mips: level 0 changed since they were made
  int FLocks = 0;
};

// Vertex and index buffers: memory of the processor's, free to write at once after Lock.
// Queued draws read vertices where they lie: a DISCARD lock of a dynamic buffer moves it to
// bytes no queued draw reads, NOOVERWRITE promises to leave those bytes alone, and any other
// writing lock waits for the queued draws that read the buffer.
template <class TDesc>
class IDirect3DBuffer9 : public IDirect3DResource9 {
 public:
  HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags);
  HRESULT Unlock() { return D3D_OK; }
  HRESULT GetDesc(TDesc* pDesc) const {
    if (!pDesc) return D3DERR_INVALIDCALL;
    *pDesc = FDesc;
    return D3D_OK;
  }

 protected:
  friend class IDirect3DDevice9;
  friend struct d3d9sw::DrawInput;
  using IDirect3DResource9::IDirect3DResource9;
  TDesc FDesc;
  raster::BufferMemory FMemory;
};

class IDirect3DVertexBuffer9 final : public IDirect3DBuffer9<D3DVERTEXBUFFER_DESC> {
  friend class IDirect3DDevice9;
  using IDirect3DBuffer9::IDirect3DBuffer9;
};

class IDirect3DIndexBuffer9 final : public IDirect3DBuffer9<D3DINDEXBUFFER_DESC> {
  friend class IDirect3DDevice9;
  using IDirect3DBuffer9::IDirect3DBuffer9;
};

// The Direct3D 9 object: one software adapter. Made by Direct3DCreate9; the one made by
// Direct3DCreate9Ex also answers IID::IDirect3D9Ex.
class IDirect3D9 : public IUnknown {
 public:
  HRESULT QueryInterface(IID riid, void** ppvObject) override;
  UINT GetAdapterCount() const { return 1; }
  HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) const;
  HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                            D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) const;
  HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                 D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) const;
  HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, BOOL Windowed,
                                     D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels) const;
  HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) const;
  // The device draws into the host's memory (BindTarget); the window is not used.
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                       D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DDevice9** ppReturnedDeviceInterface);

 protected:
  friend IDirect3D9* Direct3DCreate9(UINT);
  IDirect3D9() = default;
  bool FExtended = false;
};

class IDirect3D9Ex final : public IDirect3D9 {
 public:
  HRESULT GetAdapterDisplayModeEx(UINT Adapter, D3DDISPLAYMODEEX* pMode, D3DDISPLAYROTATION* pRotation) const;

 private:
  friend HRESULT Direct3DCreate9Ex(UINT, IDirect3D9Ex**);
  IDirect3D9Ex() { FExtended = true; }
};

class IDirect3DDevice9 final : public IUnknown {
 public:
  HRESULT TestCooperativeLevel() const;
  // Fails while DEFAULT-pool resources are alive; otherwise the device is usable again
  // with every state at its default.
  HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters);
  HRESULT GetDirect3D(IDirect3D9** ppD3D9);
  HRESULT GetDeviceCaps(D3DCAPS9* pCaps) const;

  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                        IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle);
  HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer9** ppVertexBuffer,
                             HANDLE* pSharedHandle);
  HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                            IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle);
  HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                    DWORD MultisampleQuality, BOOL Discard, IDirect3DSurface9** ppSurface,
                                    HANDLE* pSharedHandle);
  // System-memory texture to a DEFAULT-pool texture of the same size and format.
  HRESULT UpdateTexture(IDirect3DTexture9* pSourceTexture, IDirect3DTexture9* pDestinationTexture);
  // Copies a rectangle between video-memory surfaces of one format; the destination must
  // be a render target. Rectangles of equal size only (no stretching); the filter is unused.
  HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect, IDirect3DSurface9* pDestSurface,
                      const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter);
  // A render target's pixels into a system-memory surface of the same size and format.
  HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface);

  HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget);
  HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget);
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil);
  // D3DERR_NOTFOUND when none is set.
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface);
  HRESULT SetViewport(const D3DVIEWPORT9* pViewport);
  HRESULT GetViewport(D3DVIEWPORT9* pViewport) const;
  HRESULT Clear(DWORD Count, const RECT* pRects, DWORD Flags, DWORD Color, float Z, DWORD Stencil);

  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) const;
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value);
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) const;
  HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value);
  HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) const;
  HRESULT SetTexture(DWORD Stage, IDirect3DTexture9* pTexture);
  HRESULT SetPixelShader(IDirect3DPixelShader9* pShader);
  HRESULT SetVertexShader(IDirect3DVertexShader9* pShader);
  // Only XYZRHW | DIFFUSE | TEX1 (in that layout) draws.
  HRESULT SetFVF(DWORD FVF);
  HRESULT GetFVF(DWORD* pFVF) const;
  HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes, UINT Stride);
  HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData);
  // Hand out added references (null when none is set).
  HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                          UINT* pStride) const;
  HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) const;

  HRESULT BeginScene();
  HRESULT EndScene();
  // Point and line lists.
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount);
  // Triangle lists of 16-bit indices.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                               UINT NumVertices, UINT StartIndex, UINT PrimitiveCount);

  // Host extensions. Draws may still run on worker threads when the drawing calls return;
  // Flush returns when every draw so far is in its target. The thread count is as for the
  // Direct3D 11 layer (NUVEK_D3D9_THREADS overrides it).
  void Flush();
  void SetWorkerThreads(UINT count);
  UINT WorkerThreads() const;
  // Test aid: the device becomes lost, as when another program takes the display.
  void SimulateDeviceLost();
  // Makes a surface over host memory (the back buffer a host presents).
  HRESULT CreateSurfaceOverMemory(UINT Width, UINT Height, D3DFORMAT Format, void* Bits, UINT Pitch,
                                  IDirect3DSurface9** ppSurface);
  // The surface the host presents from (null: none): bound as render target now and again
  // after every Reset.
  void SetBackBuffer(IDirect3DSurface9* pSurface);

 private:
  friend class IDirect3D9;
  friend class IDirect3DResource9;
  friend class IDirect3DTexture9;
  friend struct d3d9sw::DrawInput;
  explicit IDirect3DDevice9(IDirect3D9* d3d);
  ~IDirect3DDevice9() override;
  void ResetStates();
  // Waits for queued draws before the processor touches memory they may read or write.
  void Finish();
  void MarkTargetChanged();

  ComPtr<IDirect3D9> FD3D;
  std::atomic<int> FDefaultResources{0};
  bool FLost = false;
  ComPtr<IDirect3DSurface9> FBackBuffer;
  ComPtr<IDirect3DSurface9> FRenderTarget;
  ComPtr<IDirect3DSurface9> FDepthStencil;
  D3DVIEWPORT9 FViewport;
  DWORD FRenderStates[kD3D9RenderStates] = {};
  static constexpr int kStages = 8;
  DWORD FStageStates[kStages][kD3D9StageStates] = {};
  DWORD FSamplerStates[kStages][kD3D9SamplerStates] = {};
  ComPtr<IDirect3DTexture9> FTextures[kStages];
  DWORD FFVF = 0;
  ComPtr<IDirect3DVertexBuffer9> FStream;
  UINT FStreamOffset = 0, FStreamStride = 0;
  ComPtr<IDirect3DIndexBuffer9> FIndices;
  std::unique_ptr<d3d9sw::FixedFunction> FFixed;  // stage programs and the blend description
  std::unique_ptr<raster::DrawPipeline> FPipeline;
  std::unique_ptr<raster::DrawCall> FDrawCall;
};

// A new Direct3D 9 object (null for another SDK version).
IDirect3D9* Direct3DCreate9(UINT SDKVersion);
HRESULT Direct3DCreate9Ex(UINT SDKVersion, IDirect3D9Ex** ppD3D);
// Whether "d3d9.dll" would load with both entry points: the software layer always is.
bool D3D9RuntimeAvailable();

}  // namespace nuvek
