#include "render/d3d/dx11_texture.h"

#include <cstring>
#include <vector>

#include "render/d3d/dx11_context.h"
#include "render/device.h"
#include "render/float_exceptions.h"

namespace nuvek {

namespace {

TDX11DeviceContext* DX11ContextOf(TCustomDevice* Device) {
  return Device ? dynamic_cast<TDX11DeviceContext*>(Device->Context()) : nullptr;
}

// Whether a copy takes all of Source into all of Target: equal sizes, DestPos at the
// origin and SourceRect covering the whole source.
bool CopiesWholeTexture(const TCustomBaseTexture& Target, const TCustomBaseTexture& Source, const TIntRect& SourceRect,
                        const TPoint2i& DestPos) {
  return Target.Size() == Source.Size() && DestPos == ZeroPoint2i && SourceRect == IntRect(ZeroPoint2i, Source.Size());
}

// Copies SourceRect of Source level 0 to DestPos of Dest level 0 on the device: the whole
// resource for a whole-texture copy, else the region.
void CopyOnDevice(ID3D11DeviceContext* Context, ID3D11Texture2D* Dest, ID3D11Texture2D* Source,
                  const TIntRect& SourceRect, const TPoint2i& DestPos, bool WholeTexture) {
  D3D11_TEXTURE2D_DESC d, s;
  Dest->GetDesc(&d);
  Source->GetDesc(&s);
  // CopyResource needs matching level counts too, or it would copy nothing.
  if (WholeTexture && d.Width == s.Width && d.Height == s.Height && d.MipLevels == s.MipLevels) {
    Context->CopyResource(Dest, Source);
    return;
  }
  D3D11_BOX box;
  box.left = UINT(SourceRect.Left);
  box.top = UINT(SourceRect.Top);
  box.right = UINT(SourceRect.Left + SourceRect.Width);
  box.bottom = UINT(SourceRect.Top + SourceRect.Height);
  Context->CopySubresourceRegion(Dest, 0, UINT(DestPos.X), UINT(DestPos.Y), 0, Source, 0, &box);
}

// Binds a texture's view to pixel shader slot Channel.
bool BindResourceView(TDX11DeviceContext* Context, ID3D11ShaderResourceView* View, int Channel) {
  if (!View || !Context || !Context->Context() || Channel < 0) return false;
  TFloatExceptionMask mask;
  ID3D11ShaderResourceView* views[] = {View};
  Context->Context()->PSSetShaderResources(UINT(Channel), 1, views);
  return true;
}

}  // namespace

// =======================================================================================
// TDX11LockableTexture

TDX11LockableTexture::TDX11LockableTexture(TCustomDevice* ADevice, bool AutoSubscribe)
    : TCustomLockableTexture(ADevice, AutoSubscribe) {}

TDX11LockableTexture::~TDX11LockableTexture() { Finalize(); }

bool TDX11LockableTexture::DoInitialize() {
  TDX11DeviceContext* context = DX11ContextOf(Device());
  if (!context || !context->Device()) return false;
  TPixelFormat format = PixelFormat() == TPixelFormat::Unknown ? TPixelFormat::A8R8G8B8 : PixelFormat();
  {
    TFloatExceptionMask mask;
    format = context->FindTextureFormat(format, MipMapping());
  }
  if (format == TPixelFormat::Unknown) return false;
  SetPixelFormat(format);
  SetBytesPerPixel(PixelFormatBytes(format));
  auto surface = std::make_unique<TPixelMipMapSurface>();
  if (!surface->SetSize(Width(), Height(), format) || surface->PixelFormat() != format) return false;
  surface->Clear();
  FContext = context;
  FSurface = std::move(surface);
  if (DynamicTexture() && !CreateDynamicTexture()) {
    FSurface.reset();
    FContext = nullptr;
    return false;
  }
  return true;
}

void TDX11LockableTexture::DoFinalize() {
  ReleaseTexture();
  FSurface.reset();
  FContext = nullptr;
}

void TDX11LockableTexture::ReleaseTexture() {
  TFloatExceptionMask mask;
  FResourceView = nullptr;
  FTexture = nullptr;
}

bool TDX11LockableTexture::CreateDynamicTexture() {
  ID3D11Device* device = FContext ? FContext->Device() : nullptr;
  if (!device) return false;
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = UINT(Width());
  desc.Height = UINT(Height());
  desc.MipLevels = 1;
  desc.Format = DXGI_FORMAT(TDX11DeviceContext::NativeToFormat(PixelFormat()));
  desc.Usage = D3D11_USAGE_DYNAMIC;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  TFloatExceptionMask mask;
  if (FAILED(device->CreateTexture2D(&desc, nullptr, FTexture.ReleaseAndGetAddressOf()))) return false;
  if (FAILED(device->CreateShaderResourceView(FTexture.Get(), nullptr, FResourceView.ReleaseAndGetAddressOf()))) {
    ReleaseTexture();
    return false;
  }
  return true;
}

bool TDX11LockableTexture::DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) {
  return LockSurfacePixels(FSurface.get(), Rect, LockedPixels);
}

bool TDX11LockableTexture::DoUnlock() { return Upload(); }

bool TDX11LockableTexture::Upload() { return DynamicTexture() ? UploadDynamic() : UploadStatic(); }

bool TDX11LockableTexture::UploadDynamic() {
  ID3D11DeviceContext* context = FContext ? FContext->Context() : nullptr;
  if (!context || !FTexture || !FSurface) return false;
  TFloatExceptionMask mask;
  D3D11_MAPPED_SUBRESOURCE mapped;
  if (FAILED(context->Map(FTexture.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return false;
  const std::size_t rowBytes = std::size_t(Width()) * BytesPerPixel();
  for (int y = 0; y < Height(); ++y)
    std::memcpy(static_cast<std::uint8_t*>(mapped.pData) + std::size_t(y) * mapped.RowPitch, FSurface->GetScanline(y),
                rowBytes);
  context->Unmap(FTexture.Get(), 0);
  return true;
}

bool TDX11LockableTexture::UploadStatic() {
  ID3D11Device* device = FContext ? FContext->Device() : nullptr;
  ReleaseTexture();
  if (!device || !FSurface || FSurface->IsEmpty()) return false;
  if (MipMapping())
    FSurface->GenerateMipMaps();
  else
    FSurface->ClearMipMaps();
  TPixelSurfaces& mips = FSurface->MipMaps();
  std::vector<D3D11_SUBRESOURCE_DATA> levels(std::size_t(1 + mips.Count()));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const TPixelSurface* level = i == 0 ? FSurface.get() : mips.Item(int(i - 1));
    if (!level || level->IsEmpty() || level->PixelFormat() != PixelFormat()) return false;
    levels[i].pSysMem = level->Bits();
    levels[i].SysMemPitch = level->Pitch();
  }
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = UINT(Width());
  desc.Height = UINT(Height());
  desc.MipLevels = UINT(levels.size());
  desc.Format = DXGI_FORMAT(TDX11DeviceContext::NativeToFormat(PixelFormat()));
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  TFloatExceptionMask mask;
  if (FAILED(device->CreateTexture2D(&desc, levels.data(), FTexture.GetAddressOf()))) return false;
  if (FAILED(device->CreateShaderResourceView(FTexture.Get(), nullptr, FResourceView.GetAddressOf()))) {
    ReleaseTexture();
    return false;
  }
  return true;
}

bool TDX11LockableTexture::DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect, const TPoint2i& DestPos) {
  auto* drawable = dynamic_cast<TDX11DrawableTexture*>(Source);
  if (!drawable) return TCustomLockableTexture::DoCopyRect(Source, SourceRect, DestPos);
  ID3D11Device* device = FContext ? FContext->Device() : nullptr;
  ID3D11DeviceContext* context = FContext ? FContext->Context() : nullptr;
  if (!device || !context || !drawable->Texture() || !FSurface) return false;
  TFloatExceptionMask mask;
  D3D11_TEXTURE2D_DESC sourceDesc;
  drawable->Texture()->GetDesc(&sourceDesc);
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = UINT(SourceRect.Width);
  desc.Height = UINT(SourceRect.Height);
  desc.MipLevels = 1;
  desc.Format = sourceDesc.Format;
  desc.Usage = D3D11_USAGE_STAGING;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Texture2D> staging;
  if (FAILED(device->CreateTexture2D(&desc, nullptr, staging.GetAddressOf()))) return false;
  CopyOnDevice(context, staging.Get(), drawable->Texture(), SourceRect, ZeroPoint2i,
               CopiesWholeTexture(*this, *Source, SourceRect, DestPos));
  D3D11_MAPPED_SUBRESOURCE mapped;
  if (FAILED(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped))) return false;
  // The read-back is in the source's format; the surface copy converts it to ours.
  TPixelSurface rows;
  const TPixelFormat sourceFormat = drawable->PixelFormat();
  bool ok = rows.SetSize(SourceRect.Width, SourceRect.Height, sourceFormat) && rows.PixelFormat() == sourceFormat;
  if (ok) {
    const std::size_t rowBytes = std::size_t(SourceRect.Width) * rows.BytesPerPixel();
    for (int y = 0; y < SourceRect.Height; ++y)
      std::memcpy(rows.GetScanline(y), static_cast<const std::uint8_t*>(mapped.pData) + std::size_t(y) * mapped.RowPitch,
                  rowBytes);
  }
  context->Unmap(staging.Get(), 0);
  ok = ok && FSurface->CopyRect(DestPos, &rows, ZeroIntRect);
  return ok && Upload();
}

bool TDX11LockableTexture::Bind(int Channel) {
  return BindResourceView(FContext, FResourceView.Get(), Channel);
}

void TDX11LockableTexture::DeviceRelease() {
  if (State() != TTextureState::Initialized) return;
  ReleaseTexture();
  SetState(TTextureState::Lost);
}

bool TDX11LockableTexture::DeviceRestore() {
  if (State() != TTextureState::Lost) return true;
  const bool ok = (!DynamicTexture() || CreateDynamicTexture()) && Upload();
  if (!ok) ReleaseTexture();
  SetState(ok ? TTextureState::Initialized : TTextureState::NotRecovered);
  return ok;
}

// =======================================================================================
// TDX11DrawableTexture

TDX11DrawableTexture::TDX11DrawableTexture(TCustomDevice* ADevice, bool AutoSubscribe)
    : TCustomDrawableTexture(ADevice, AutoSubscribe) {}

TDX11DrawableTexture::~TDX11DrawableTexture() {
  if (FDrawing) EndDraw();
  Finalize();
}

bool TDX11DrawableTexture::DoInitialize() {
  TDX11DeviceContext* context = DX11ContextOf(Device());
  if (!context || !context->Device()) return false;
  if (PixelFormat() == TPixelFormat::Unknown) SetPixelFormat(TPixelFormat::A8R8G8B8);
  FContext = context;
  if (!CreateResources()) {
    ReleaseResources();
    FContext = nullptr;
    return false;
  }
  return true;
}

void TDX11DrawableTexture::DoFinalize() {
  if (FDrawing) EndDraw();
  ReleaseResources();
  FContext = nullptr;
}

bool TDX11DrawableTexture::CreateResources() {
  ID3D11Device* device = FContext->Device();
  if (!device || Width() < 1 || Height() < 1) return false;
  TFloatExceptionMask mask;
  const UINT format = TDX11DeviceContext::NativeToFormat(PixelFormat());
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = UINT(Width());
  desc.Height = UINT(Height());
  desc.MipLevels = MipMapping() ? 0 : 1;
  desc.Format = DXGI_FORMAT(format);
  if (MipMapping()) {
    desc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
  } else if (Multisamples() > 1) {
    int count = 1, quality = 0;
    FContext->FindBestMultisampleType(format, Multisamples(), count, quality);
    SetMultisamples(count);
    desc.SampleDesc.Count = UINT(count);
    desc.SampleDesc.Quality = UINT(quality);
  }
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
  if (FAILED(device->CreateTexture2D(&desc, nullptr, FTexture.GetAddressOf()))) return false;
  if (FAILED(device->CreateShaderResourceView(FTexture.Get(), nullptr, FResourceView.GetAddressOf()))) return false;
  if (FAILED(device->CreateRenderTargetView(FTexture.Get(), nullptr, FRenderTargetView.GetAddressOf()))) return false;
  if (DepthStencil() == TDepthStencil::None) return true;
  D3D11_TEXTURE2D_DESC colour;
  FTexture->GetDesc(&colour);
  D3D11_TEXTURE2D_DESC depth = colour;
  depth.Format = DXGI_FORMAT(FContext->FindDepthStencilFormat(DepthStencil()));
  depth.BindFlags = D3D11_BIND_DEPTH_STENCIL;
  depth.MiscFlags = 0;
  if (depth.Format == DXGI_FORMAT_UNKNOWN) return false;
  if (FAILED(device->CreateTexture2D(&depth, nullptr, FDepthStencilTex.GetAddressOf()))) return false;
  return SUCCEEDED(device->CreateDepthStencilView(FDepthStencilTex.Get(), nullptr, FDepthStencilView.GetAddressOf()));
}

void TDX11DrawableTexture::ReleaseResources() {
  TFloatExceptionMask mask;
  FDepthStencilView = nullptr;
  FDepthStencilTex = nullptr;
  FRenderTargetView = nullptr;
  FResourceView = nullptr;
  FTexture = nullptr;
}

bool TDX11DrawableTexture::BeginDraw() {
  ID3D11DeviceContext* context = FContext ? FContext->Context() : nullptr;
  if (!FRenderTargetView || !context || FDrawing) return false;
  TFloatExceptionMask mask;
  ID3D11RenderTargetView* saved[1] = {};
  context->OMGetRenderTargets(1, saved, FSavedStencilView.ReleaseAndGetAddressOf());
  FSavedTargetView.Attach(saved[0]);
  UINT count = 1;
  context->RSGetViewports(&count, &FSavedViewport);
  FViewportSaved = count > 0;
  ID3D11RenderTargetView* views[] = {FRenderTargetView.Get()};
  context->OMSetRenderTargets(1, views, FDepthStencilView.Get());
  D3D11_VIEWPORT viewport;
  viewport.Width = FLOAT(Width());
  viewport.Height = FLOAT(Height());
  viewport.MaxDepth = 1.0f;
  context->RSSetViewports(1, &viewport);
  FDrawing = true;
  return true;
}

void TDX11DrawableTexture::EndDraw() {
  ID3D11DeviceContext* context = FContext ? FContext->Context() : nullptr;
  if (!FDrawing || !context) return;
  FDrawing = false;
  TFloatExceptionMask mask;
  // Whatever was bound before comes back, including nothing at all.
  ID3D11RenderTargetView* views[] = {FSavedTargetView.Get()};
  context->OMSetRenderTargets(FSavedTargetView ? 1 : 0, views, FSavedStencilView.Get());
  FSavedTargetView = nullptr;
  FSavedStencilView = nullptr;
  context->RSSetViewports(FViewportSaved ? 1 : 0, &FSavedViewport);
  FViewportSaved = false;
  if (MipMapping()) context->GenerateMips(FResourceView.Get());
}

bool TDX11DrawableTexture::Bind(int Channel) {
  return BindResourceView(FContext, FResourceView.Get(), Channel);
}

bool TDX11DrawableTexture::Clear() {
  ID3D11DeviceContext* context = FContext ? FContext->Context() : nullptr;
  if (!context || !FRenderTargetView) return false;
  TFloatExceptionMask mask;
  const FLOAT transparent[4] = {0, 0, 0, 0};
  context->ClearRenderTargetView(FRenderTargetView.Get(), transparent);
  if (FDepthStencilView) {
    const UINT flags =
        DepthStencil() == TDepthStencil::Full ? (D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL) : D3D11_CLEAR_DEPTH;
    context->ClearDepthStencilView(FDepthStencilView.Get(), flags, 1.0f, 0);
  }
  return true;
}

bool TDX11DrawableTexture::DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect, const TPoint2i& DestPos) {
  ID3D11Texture2D* sourceTexture = nullptr;
  if (auto* lockable = dynamic_cast<TDX11LockableTexture*>(Source))
    sourceTexture = lockable->Texture();
  else if (auto* drawable = dynamic_cast<TDX11DrawableTexture*>(Source))
    sourceTexture = drawable->Texture();
  ID3D11DeviceContext* context = FContext ? FContext->Context() : nullptr;
  if (!sourceTexture || !context || !FTexture || Source->Device() != Device() ||
      Source->PixelFormat() != PixelFormat())
    return TCustomDrawableTexture::DoCopyRect(Source, SourceRect, DestPos);
  TFloatExceptionMask mask;
  CopyOnDevice(context, FTexture.Get(), sourceTexture, SourceRect, DestPos,
               CopiesWholeTexture(*this, *Source, SourceRect, DestPos));
  if (MipMapping()) context->GenerateMips(FResourceView.Get());
  return true;
}

void TDX11DrawableTexture::DeviceRelease() {
  if (State() != TTextureState::Initialized) return;
  if (FDrawing) EndDraw();
  ReleaseResources();
  SetState(TTextureState::Lost);
}

bool TDX11DrawableTexture::DeviceRestore() {
  if (State() != TTextureState::Lost) return true;
  const bool ok = FContext && CreateResources();
  if (!ok) ReleaseResources();
  SetState(ok ? TTextureState::Initialized : TTextureState::NotRecovered);
  return ok;
}

}  // namespace nuvek
