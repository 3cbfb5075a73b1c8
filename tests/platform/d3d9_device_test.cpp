// The software Direct3D 9: its rasterization rules, fixed-function stage, alpha test,
// pools, automatic mips and device loss, each through the calls the backend makes.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace nuvek::testing {
namespace {

struct Vertex9 {
  float x, y, z, rhw;
  std::uint32_t color;  // ARGB
  float u, v;
};
static_assert(sizeof(Vertex9) == 28);

constexpr DWORD kFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A device drawing into W x H pixels of memory, with the backend's states.
struct Rig9 {
  Rig9(int W, int H, bool Extended = true) : Width(W), Height(H), Pixels(std::size_t(W) * H, 0) {
    if (Extended) {
      IDirect3D9Ex* ex = nullptr;
      EXPECT_EQ(Direct3DCreate9Ex(D3D_SDK_VERSION, &ex), D3D_OK);
      D3D.Attach(ex);
    } else {
      D3D.Attach(Direct3DCreate9(D3D_SDK_VERSION));
    }
    D3DPRESENT_PARAMETERS pp;
    EXPECT_EQ(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &pp, Device.GetAddressOf()), D3D_OK);
    Device->SetWorkerThreads(0);
    ComPtr<IDirect3DSurface9> back;
    EXPECT_EQ(Device->CreateSurfaceOverMemory(UINT(W), UINT(H), D3DFMT_A8R8G8B8, Pixels.data(), UINT(W * 4),
                                              back.GetAddressOf()),
              D3D_OK);
    Device->SetBackBuffer(back.Get());
    EXPECT_EQ(Device->CreateVertexBuffer(4096 * 28, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFVF, D3DPOOL_DEFAULT,
                                         VB.GetAddressOf(), nullptr),
              D3D_OK);
    Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    Device->SetFVF(kFVF);
    Device->SetStreamSource(0, VB.Get(), 0, 28);
  }
  ~Rig9() {
    Device->SetBackBuffer(nullptr);
  }

  void Draw(const std::vector<Vertex9>& V, D3DPRIMITIVETYPE Type) {
    void* p = nullptr;
    ASSERT_EQ(VB->Lock(0, UINT(V.size() * 28), &p, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(p, V.data(), V.size() * 28);
    VB->Unlock();
    const UINT per = Type == D3DPT_POINTLIST ? 1 : Type == D3DPT_LINELIST ? 2 : 3;
    ASSERT_EQ(Device->DrawPrimitive(Type, 0, UINT(V.size()) / per), D3D_OK);
  }
  std::uint32_t Pixel(int X, int Y) {
    Device->Flush();
    return Pixels[std::size_t(Y) * Width + X];
  }
  int Count(std::uint32_t Color) {
    Device->Flush();
    int n = 0;
    for (std::uint32_t p : Pixels) n += p == Color;
    return n;
  }
  ComPtr<IDirect3DTexture9> Texture(int W, int H, const std::vector<std::uint32_t>& Texels, D3DPOOL Pool,
                                    DWORD Usage = 0) {
    ComPtr<IDirect3DTexture9> t;
    EXPECT_EQ(Device->CreateTexture(UINT(W), UINT(H), 1, Usage, D3DFMT_A8R8G8B8, Pool, t.GetAddressOf(), nullptr),
              D3D_OK);
    D3DLOCKED_RECT r;
    EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    for (int y = 0; y < H; ++y) std::memcpy(static_cast<std::uint8_t*>(r.pBits) + y * r.Pitch, &Texels[y * W], W * 4);
    t->UnlockRect(0);
    return t;
  }

  int Width, Height;
  std::vector<std::uint32_t> Pixels;
  ComPtr<IDirect3D9> D3D;
  ComPtr<IDirect3DDevice9> Device;
  ComPtr<IDirect3DVertexBuffer9> VB;
};

std::vector<Vertex9> Quad(float L, float T, float R, float B, std::uint32_t Color, float U0 = 0, float V0 = 0,
                          float U1 = 1, float V1 = 1) {
  return {{L, T, 0, 1, Color, U0, V0}, {R, T, 0, 1, Color, U1, V0}, {R, B, 0, 1, Color, U1, V1},
          {R, B, 0, 1, Color, U1, V1}, {L, B, 0, 1, Color, U0, V1}, {L, T, 0, 1, Color, U0, V0}};
}

TEST(D3D9Device, PixelCentresLieOnIntegerCoordinates) {
  Rig9 rig(16, 16);
  // Edges half a pixel before the centres: exactly pixels 2 to 5 by the top-left rule.
  rig.Draw(Quad(1.5f, 1.5f, 5.5f, 5.5f, 0xFFFF0000), D3DPT_TRIANGLELIST);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(rig.Pixel(x, y), (x >= 2 && x < 6 && y >= 2 && y < 6) ? 0xFFFF0000u : 0u) << x << "," << y;
  // A point at (7, 3) is pixel (7, 3); a line leaves its last pixel out.
  rig.Draw({{7, 3, 0, 1, 0xFF00FF00, 0, 0}}, D3DPT_POINTLIST);
  EXPECT_EQ(rig.Pixel(7, 3), 0xFF00FF00u);
  rig.Draw({{8, 10, 0, 1, 0xFF0000FF, 0, 0}, {12, 10, 0, 1, 0xFF0000FF, 0, 0}}, D3DPT_LINELIST);
  for (int x = 7; x <= 12; ++x) EXPECT_EQ(rig.Pixel(x, 10), (x >= 8 && x < 12) ? 0xFF0000FFu : 0u) << x;
}

// Queued draws read vertex buffers where they lie: each draws the bytes its buffer held when
// it was drawn, across DISCARD locks, a lock over its bytes and a NOOVERWRITE lock past them.
TEST(D3D9Device, QueuedDrawsReadTheBytesTheirBufferHeldWhenDrawn) {
  Rig9 rig(16, 16);
  rig.Device->SetWorkerThreads(3);
  rig.Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  auto colour = [](int i) { return 0xFF000011u | std::uint32_t(i) << 8; };
  for (int i = 0; i < 100; ++i) rig.Draw({{float(i % 16), float(i / 16), 0, 1, colour(i), 0, 0}}, D3DPT_POINTLIST);
  ComPtr<IDirect3DVertexBuffer9> fixed;
  ASSERT_EQ(rig.Device->CreateVertexBuffer(2 * 28, 0, kFVF, D3DPOOL_MANAGED, fixed.GetAddressOf(), nullptr), D3D_OK);
  rig.Device->SetStreamSource(0, fixed.Get(), 0, 28);
  auto point = [&](DWORD flags, UINT at, float x, std::uint32_t c) {
    void* p = nullptr;
    ASSERT_EQ(fixed->Lock(0, 0, &p, flags), D3D_OK);
    const Vertex9 v{x, 12, 0, 1, c, 0, 0};
    std::memcpy(static_cast<Vertex9*>(p) + at, &v, sizeof v);
    fixed->Unlock();
    ASSERT_EQ(rig.Device->DrawPrimitive(D3DPT_POINTLIST, at, 1), D3D_OK);
  };
  point(0, 0, 3, colour(201));
  point(0, 0, 5, colour(202));  // over the bytes the draw before reads
  point(D3DLOCK_NOOVERWRITE, 1, 7, colour(203));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(rig.Pixel(i % 16, i / 16), colour(i)) << i;
  EXPECT_EQ(rig.Pixel(3, 12), colour(201));
  EXPECT_EQ(rig.Pixel(5, 12), colour(202));
  EXPECT_EQ(rig.Pixel(7, 12), colour(203));
  EXPECT_EQ(rig.Count(0), 16 * 16 - 103);
}

TEST(D3D9Device, StageZeroModulatesTextureAndDiffuse) {
  Rig9 rig(8, 8);
  const auto tex = rig.Texture(2, 2, {0xFFFFFFFF, 0xFF808080, 0x80FF0000, 0xFF00FF00}, D3DPOOL_MANAGED);
  rig.Device->SetTexture(0, tex.Get());
  rig.Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  // Each pixel of a 2 x 2 quad samples one texel centre (point filtering).
  rig.Draw(Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFF80FF40), D3DPT_TRIANGLELIST);
  EXPECT_EQ(rig.Pixel(0, 0), 0xFF80FF40u);
  EXPECT_EQ(rig.Pixel(1, 0), 0xFF408020u);
  EXPECT_EQ(rig.Pixel(0, 1), 0x80800000u);
  EXPECT_EQ(rig.Pixel(1, 1), 0xFF00FF00u);
  // Without a texture the diffuse colour is drawn.
  rig.Device->SetTexture(0, nullptr);
  rig.Draw(Quad(3.5f, 3.5f, 4.5f, 4.5f, 0xFF123456), D3DPT_TRIANGLELIST);
  EXPECT_EQ(rig.Pixel(4, 4), 0xFF123456u);
}

TEST(D3D9Device, AlphaTestDiscardsWhatBlendingWouldStillChange) {
  Rig9 rig(8, 8);
  rig.Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
  rig.Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);  // multiply
  std::fill(rig.Pixels.begin(), rig.Pixels.end(), 0xFFFFFFFFu);
  rig.Draw(Quad(-0.5f, -0.5f, 3.5f, 7.5f, 0x00404040), D3DPT_TRIANGLELIST);
  EXPECT_EQ(rig.Pixel(1, 1), 0x00404040u);  // alpha 0 still multiplies without the test
  rig.Device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  rig.Device->SetRenderState(D3DRS_ALPHAREF, 1);
  rig.Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  rig.Draw(Quad(3.5f, -0.5f, 7.5f, 7.5f, 0x00404040), D3DPT_TRIANGLELIST);
  EXPECT_EQ(rig.Pixel(5, 1), 0xFFFFFFFFu);
  rig.Draw(Quad(3.5f, -0.5f, 7.5f, 7.5f, 0x01404040), D3DPT_TRIANGLELIST);
  EXPECT_EQ(rig.Pixel(5, 1), 0x01404040u);
}

TEST(D3D9Device, PoolsDecideWhatCanBeLockedAndDrawn) {
  Rig9 rig(4, 4);
  ComPtr<IDirect3DTexture9> t;
  D3DLOCKED_RECT r;
  // A plain DEFAULT texture cannot be locked; a dynamic one only as a whole with discard.
  ASSERT_EQ(rig.Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, t.GetAddressOf(), nullptr), D3D_OK);
  EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3DERR_INVALIDCALL);
  ComPtr<IDirect3DTexture9> sys;
  ASSERT_EQ(rig.Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, sys.GetAddressOf(), nullptr),
            D3D_OK);
  EXPECT_EQ(rig.Device->SetTexture(0, sys.Get()), D3DERR_INVALIDCALL);
  ASSERT_EQ(sys->LockRect(0, &r, nullptr, 0), D3D_OK);
  std::memset(r.pBits, 0x7F, 4 * 4 * 4);
  sys->UnlockRect(0);
  EXPECT_EQ(rig.Device->UpdateTexture(sys.Get(), t.Get()), D3D_OK);
  ComPtr<IDirect3DTexture9> managed;
  ASSERT_EQ(rig.Device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                      managed.GetAddressOf(), nullptr),
            D3DERR_INVALIDCALL);
  // Automatic mips show one level and are made from level 0 when the texture is drawn.
  ComPtr<IDirect3DTexture9> mipped;
  ASSERT_EQ(rig.Device->CreateTexture(4, 4, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                      mipped.GetAddressOf(), nullptr),
            D3D_OK);
  EXPECT_EQ(mipped->GetLevelCount(), 1u);
  EXPECT_EQ(rig.Device->UpdateTexture(sys.Get(), mipped.Get()), D3D_OK);
  rig.Device->SetTexture(0, mipped.Get());
  rig.Device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  rig.Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  // One pixel over the whole texture reads the smallest level.
  rig.Draw(Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0xFFFFFFFF), D3DPT_TRIANGLELIST);
  EXPECT_EQ(rig.Pixel(0, 0), 0x7F7F7F7Fu);
}

TEST(D3D9Device, ResetWaitsForEveryDefaultPoolResource) {
  Rig9 rig(4, 4, false);
  ComPtr<IDirect3D9Ex> ex;
  EXPECT_EQ(rig.D3D->QueryInterface(IID::IDirect3D9Ex, reinterpret_cast<void**>(ex.GetAddressOf())), E_NOINTERFACE);
  ComPtr<IDirect3DTexture9> managed, dynamic;
  ASSERT_EQ(rig.Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managed.GetAddressOf(), nullptr),
            D3D_OK);
  ASSERT_EQ(rig.Device->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                      dynamic.GetAddressOf(), nullptr),
            D3D_OK);
  EXPECT_EQ(rig.Device->TestCooperativeLevel(), D3D_OK);
  rig.Device->SimulateDeviceLost();
  EXPECT_EQ(rig.Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  D3DLOCKED_RECT r;
  EXPECT_EQ(dynamic->LockRect(0, &r, nullptr, D3DLOCK_DISCARD), D3DERR_DEVICELOST);
  EXPECT_EQ(managed->LockRect(0, &r, nullptr, 0), D3D_OK);
  managed->UnlockRect(0);
  D3DPRESENT_PARAMETERS pp;
  EXPECT_EQ(rig.Device->Reset(&pp), D3DERR_INVALIDCALL);  // the dynamic texture and the vertex buffer live
  dynamic = nullptr;
  rig.VB = nullptr;
  EXPECT_EQ(rig.Device->Reset(&pp), D3D_OK);
  EXPECT_EQ(rig.Device->TestCooperativeLevel(), D3D_OK);
  // The back buffer is bound again with a viewport over it.
  D3DVIEWPORT9 vp;
  rig.Device->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 4u);
  ComPtr<IDirect3DSurface9> target;
  EXPECT_EQ(rig.Device->GetRenderTarget(0, target.GetAddressOf()), D3D_OK);
}

}  // namespace
}  // namespace nuvek::testing
