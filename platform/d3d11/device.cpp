#include <algorithm>
#include <cstring>
#include <new>

#include "platform/d3d11/d3d11.h"
#include "platform/raster/draw_pipeline.h"
#include "platform/d3d11/format_info.h"
#include "platform/raster/shader_code.h"
#include "base/ascii.h"

namespace nuvek {

using d3d11sw::FormatBytes;

HRESULT IUnknown::QueryInterface(IID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  *ppvObject = nullptr;
  if (riid != IID::IUnknown) return E_NOINTERFACE;
  AddRef();
  *ppvObject = this;
  return S_OK;
}

// --- DXGI ----------------------------------------------------------------------------------

HRESULT CreateDXGIFactory1(IID riid, void** ppFactory) {
  if (!ppFactory) return E_POINTER;
  auto* factory = new (std::nothrow) IDXGIFactory1();
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(riid, ppFactory);
  factory->Release();
  return hr;
}

HRESULT IDXGIFactory1::QueryInterface(IID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID::IDXGIFactory1 || riid == IID::IDXGIObject || riid == IID::IUnknown) {
    AddRef();
    *ppvObject = this;
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

HRESULT IDXGIFactory1::GetParent(IID, void** ppParent) {
  if (ppParent) *ppParent = nullptr;
  return E_NOINTERFACE;
}

HRESULT IDXGIFactory1::EnumAdapters1(UINT Adapter, IDXGIAdapter1** ppAdapter) {
  if (!ppAdapter) return E_POINTER;
  *ppAdapter = nullptr;
  if (Adapter != 0) return DXGI_ERROR_NOT_FOUND;
  *ppAdapter = new (std::nothrow) IDXGIAdapter1(this);
  return *ppAdapter ? S_OK : E_OUTOFMEMORY;
}

IDXGIAdapter1::IDXGIAdapter1(IDXGIFactory1* factory) : FFactory(factory) { FFactory->AddRef(); }
IDXGIAdapter1::~IDXGIAdapter1() { FFactory->Release(); }

HRESULT IDXGIAdapter1::QueryInterface(IID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID::IDXGIAdapter1 || riid == IID::IDXGIObject || riid == IID::IUnknown) {
    AddRef();
    *ppvObject = this;
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

HRESULT IDXGIAdapter1::GetParent(IID riid, void** ppParent) { return FFactory->QueryInterface(riid, ppParent); }

IDXGIDevice1::IDXGIDevice1(ID3D11Device* device, IDXGIAdapter1* adapter) : FDevice(device), FAdapter(adapter) {
  FDevice->AddRef();
  FAdapter->AddRef();
}
IDXGIDevice1::~IDXGIDevice1() {
  FAdapter->Release();
  FDevice->Release();
}

HRESULT IDXGIDevice1::QueryInterface(IID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID::IDXGIDevice1 || riid == IID::IDXGIObject) {
    AddRef();
    *ppvObject = this;
    return S_OK;
  }
  return FDevice->QueryInterface(riid, ppvObject);
}

HRESULT IDXGIDevice1::GetParent(IID riid, void** ppParent) { return FAdapter->QueryInterface(riid, ppParent); }

HRESULT IDXGIDevice1::GetAdapter(IDXGIAdapter1** pAdapter) {
  if (!pAdapter) return E_POINTER;
  AssignOut(pAdapter, FAdapter);
  return S_OK;
}

// --- creation ------------------------------------------------------------------------------

bool D3D11RuntimeAvailable() { return true; }

HRESULT D3D11CreateDevice(IDXGIAdapter1* pAdapter, D3D_DRIVER_TYPE, void*, UINT, const D3D_FEATURE_LEVEL* pFeatureLevels,
                          UINT FeatureLevels, UINT SDKVersion, ID3D11Device** ppDevice,
                          D3D_FEATURE_LEVEL* pFeatureLevel, ID3D11DeviceContext** ppImmediateContext) {
  if (SDKVersion != D3D11_SDK_VERSION) return E_INVALIDARG;
  D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  if (pFeatureLevels && FeatureLevels > 0) {
    bool found = false;
    for (UINT i = 0; i < FeatureLevels; ++i) {
      const D3D_FEATURE_LEVEL l = pFeatureLevels[i];
      const bool known = l == D3D_FEATURE_LEVEL_9_1 || l == D3D_FEATURE_LEVEL_9_2 || l == D3D_FEATURE_LEVEL_9_3 ||
                         l == D3D_FEATURE_LEVEL_10_0 || l == D3D_FEATURE_LEVEL_10_1 ||
                         l == D3D_FEATURE_LEVEL_11_0 || l == D3D_FEATURE_LEVEL_11_1;
      if (known && (!found || l > level)) {
        level = l;
        found = true;
      }
    }
    if (!found) return E_INVALIDARG;
  }
  ComPtr<IDXGIAdapter1> adapter(pAdapter);
  if (!adapter) {
    ComPtr<IDXGIFactory1> factory;
    HRESULT hr = CreateDXGIFactory1(IID::IDXGIFactory1, reinterpret_cast<void**>(factory.GetAddressOf()));
    if (FAILED(hr)) return hr;
    hr = factory->EnumAdapters1(0, adapter.GetAddressOf());
    if (FAILED(hr)) return hr;
  }
  auto* device = new (std::nothrow) ID3D11Device1(level);
  if (!device) return E_OUTOFMEMORY;
  device->FContext = new (std::nothrow) ID3D11DeviceContext();
  if (!device->FContext) {
    device->Release();
    return E_OUTOFMEMORY;
  }
  device->FAdapter = adapter.Detach();
  if (pFeatureLevel) *pFeatureLevel = level;
  if (ppImmediateContext) device->GetImmediateContext(ppImmediateContext);
  if (ppDevice)
    *ppDevice = device;
  else
    device->Release();
  return S_OK;
}

ID3D11Device::ID3D11Device(D3D_FEATURE_LEVEL level) : FFeatureLevel(level) {}

ID3D11Device::~ID3D11Device() {
  if (FContext) FContext->Release();
  if (FAdapter) FAdapter->Release();
}

HRESULT ID3D11Device::QueryInterface(IID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  *ppvObject = nullptr;
  if (riid == IID::IUnknown || riid == IID::ID3D11Device ||
      (riid == IID::ID3D11Device1 && dynamic_cast<ID3D11Device1*>(this))) {
    AddRef();
    *ppvObject = this;
    return S_OK;
  }
  if (riid == IID::IDXGIDevice1) {
    auto* dxgi = new (std::nothrow) IDXGIDevice1(this, FAdapter);
    if (!dxgi) return E_OUTOFMEMORY;
    *ppvObject = dxgi;
    return S_OK;
  }
  return E_NOINTERFACE;
}

void ID3D11Device::GetImmediateContext(ID3D11DeviceContext** ppImmediateContext) {
  if (ppImmediateContext) AssignOut(ppImmediateContext, FContext);
}

// --- resources -----------------------------------------------------------------------------

ID3D11Buffer::ID3D11Buffer(const D3D11_BUFFER_DESC& desc) : ID3D11Resource(Kind::Buffer), FDesc(desc) {}
ID3D11Buffer::~ID3D11Buffer() = default;

HRESULT ID3D11Device::CreateBuffer(const D3D11_BUFFER_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                                   ID3D11Buffer** ppBuffer) {
  if (!pDesc) return E_INVALIDARG;
  const D3D11_BUFFER_DESC& d = *pDesc;
  constexpr UINT kMaxBytes = 128u << 20;
  if (d.ByteWidth == 0 || d.ByteWidth > kMaxBytes) return E_INVALIDARG;
  if ((d.BindFlags & D3D11_BIND_CONSTANT_BUFFER) && d.ByteWidth % 16 != 0) return E_INVALIDARG;
  if (d.Usage == D3D11_USAGE_DYNAMIC && !(d.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE)) return E_INVALIDARG;
  if (d.Usage == D3D11_USAGE_STAGING && d.BindFlags != 0) return E_INVALIDARG;
  if (d.Usage == D3D11_USAGE_IMMUTABLE && (!pInitialData || !pInitialData->pSysMem)) return E_INVALIDARG;
  if (d.Usage > D3D11_USAGE_STAGING) return E_INVALIDARG;
  if (!ppBuffer) return S_FALSE;
  auto* buffer = new (std::nothrow) ID3D11Buffer(d);
  if (!buffer) return E_OUTOFMEMORY;
  const bool renamed = d.Usage == D3D11_USAGE_DYNAMIC && (d.BindFlags & D3D11_BIND_VERTEX_BUFFER);
  if (!buffer->FMemory.Allocate(d.ByteWidth, pInitialData ? pInitialData->pSysMem : nullptr, renamed)) {
    buffer->Release();
    return E_OUTOFMEMORY;
  }
  *ppBuffer = buffer;
  return S_OK;
}

ID3D11Texture2D::ID3D11Texture2D(const D3D11_TEXTURE2D_DESC& desc) : ID3D11Resource(Kind::Texture2D), FDesc(desc) {}
ID3D11Texture2D::~ID3D11Texture2D() = default;

namespace {

UINT FullMipCount(UINT w, UINT h) {
  UINT levels = 1;
  while (w > 1 || h > 1) {
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
    ++levels;
  }
  return levels;
}

HRESULT CheckTextureDesc(const D3D11_TEXTURE2D_DESC& d) {
  constexpr UINT kMaxSize = 16384;
  if (d.Width == 0 || d.Height == 0 || d.Width > kMaxSize || d.Height > kMaxSize) return E_INVALIDARG;
  if (d.ArraySize != 1 || d.SampleDesc.Count != 1 || d.SampleDesc.Quality != 0) return E_INVALIDARG;
  if (FormatBytes(d.Format) == 0) return E_INVALIDARG;
  const bool depth = d3d11sw::IsDepthFormat(d.Format);
  if (!depth && !d3d11sw::IsColorFormat(d.Format)) return E_INVALIDARG;
  if (depth && (d.BindFlags & (D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET))) return E_INVALIDARG;
  if (!depth && (d.BindFlags & D3D11_BIND_DEPTH_STENCIL)) return E_INVALIDARG;
  if (d.BindFlags & (D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER))
    return E_INVALIDARG;
  if (d.MipLevels > FullMipCount(d.Width, d.Height)) return E_INVALIDARG;
  switch (d.Usage) {
    case D3D11_USAGE_DEFAULT:
    case D3D11_USAGE_IMMUTABLE: break;
    case D3D11_USAGE_DYNAMIC:
      if (!(d.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) || d.MipLevels != 1) return E_INVALIDARG;
      break;
    case D3D11_USAGE_STAGING:
      if (d.BindFlags != 0 || d.CPUAccessFlags == 0) return E_INVALIDARG;
      break;
    default: return E_INVALIDARG;
  }
  if ((d.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) &&
      (d.BindFlags & (D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET)) !=
          (D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET))
    return E_INVALIDARG;
  return S_OK;
}

}  // namespace

HRESULT ID3D11Device::CreateTexture2D(const D3D11_TEXTURE2D_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                                      ID3D11Texture2D** ppTexture2D) {
  if (!pDesc) return E_INVALIDARG;
  const HRESULT check = CheckTextureDesc(*pDesc);
  if (FAILED(check)) return check;
  if (pDesc->Usage == D3D11_USAGE_IMMUTABLE && !pInitialData) return E_INVALIDARG;
  if (!ppTexture2D) return S_FALSE;
  D3D11_TEXTURE2D_DESC d = *pDesc;
  if (d.MipLevels == 0) d.MipLevels = FullMipCount(d.Width, d.Height);
  const UINT bytes = FormatBytes(d.Format);
  std::size_t total = 0;
  std::vector<ID3D11Texture2D::Level> levels;
  for (UINT i = 0, w = d.Width, h = d.Height; i < d.MipLevels; ++i) {
    levels.push_back({nullptr, w, h, w * bytes});
    total += std::size_t{w} * h * bytes;
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
  auto* texture = new (std::nothrow) ID3D11Texture2D(d);
  if (!texture) return E_OUTOFMEMORY;
  texture->FStorage.reset(new (std::nothrow) std::uint8_t[total]());
  if (!texture->FStorage) {
    texture->Release();
    return E_OUTOFMEMORY;
  }
  std::uint8_t* p = texture->FStorage.get();
  for (auto& level : levels) {
    level.Bits = p;
    p += std::size_t{level.RowPitch} * level.Height;
  }
  texture->FLevels = std::move(levels);
  if (pInitialData) {
    for (UINT i = 0; i < d.MipLevels; ++i) {
      const D3D11_SUBRESOURCE_DATA& init = pInitialData[i];
      const auto& level = texture->FLevels[i];
      if (!init.pSysMem || init.SysMemPitch < level.RowPitch) {
        texture->Release();
        return E_INVALIDARG;
      }
      for (UINT y = 0; y < level.Height; ++y)
        std::memcpy(level.Bits + std::size_t{y} * level.RowPitch,
                    static_cast<const std::uint8_t*>(init.pSysMem) + std::size_t{y} * init.SysMemPitch, level.RowPitch);
    }
  }
  *ppTexture2D = texture;
  return S_OK;
}

HRESULT ID3D11Device::CreateTexture2DOverMemory(const D3D11_TEXTURE2D_DESC* pDesc, void* pBits, UINT RowPitch,
                                                ID3D11Texture2D** ppTexture2D) {
  if (!pDesc || !pBits || !ppTexture2D) return E_INVALIDARG;
  D3D11_TEXTURE2D_DESC d = *pDesc;
  d.MipLevels = 1;
  d.Usage = D3D11_USAGE_DEFAULT;
  d.CPUAccessFlags = 0;
  d.MiscFlags = 0;
  const HRESULT check = CheckTextureDesc(d);
  if (FAILED(check)) return check;
  if (RowPitch < d.Width * FormatBytes(d.Format)) return E_INVALIDARG;
  auto* texture = new (std::nothrow) ID3D11Texture2D(d);
  if (!texture) return E_OUTOFMEMORY;
  texture->FLevels.push_back({static_cast<std::uint8_t*>(pBits), d.Width, d.Height, RowPitch});
  *ppTexture2D = texture;
  return S_OK;
}

// --- views ---------------------------------------------------------------------------------

namespace {

ID3D11Texture2D* AsTexture(ID3D11Resource* r) {
  return r && r->ResourceKind() == ID3D11Resource::Kind::Texture2D ? static_cast<ID3D11Texture2D*>(r) : nullptr;
}

}  // namespace

HRESULT ID3D11Device::CreateShaderResourceView(ID3D11Resource* pResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                               ID3D11ShaderResourceView** ppSRView) {
  ID3D11Texture2D* texture = AsTexture(pResource);
  if (!texture || !(texture->FDesc.BindFlags & D3D11_BIND_SHADER_RESOURCE)) return E_INVALIDARG;
  D3D11_SHADER_RESOURCE_VIEW_DESC d;
  if (pDesc) d = *pDesc;
  if (d.Format == DXGI_FORMAT_UNKNOWN) d.Format = texture->FDesc.Format;
  const UINT levels = texture->FDesc.MipLevels;
  if (d.Format != texture->FDesc.Format || d.ViewDimension != D3D11_SRV_DIMENSION_TEXTURE2D ||
      d.Texture2D.MostDetailedMip >= levels)
    return E_INVALIDARG;
  const UINT available = levels - d.Texture2D.MostDetailedMip;
  if (d.Texture2D.MipLevels == UINT(-1)) d.Texture2D.MipLevels = available;
  if (d.Texture2D.MipLevels == 0 || d.Texture2D.MipLevels > available) return E_INVALIDARG;
  if (!ppSRView) return S_FALSE;
  auto* view = new (std::nothrow) ID3D11ShaderResourceView();
  if (!view) return E_OUTOFMEMORY;
  view->FTexture = texture;
  view->FFormat = d.Format;
  view->FDesc = d;
  *ppSRView = view;
  return S_OK;
}

HRESULT ID3D11Device::CreateRenderTargetView(ID3D11Resource* pResource, const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                             ID3D11RenderTargetView** ppRTView) {
  ID3D11Texture2D* texture = AsTexture(pResource);
  if (!texture || !(texture->FDesc.BindFlags & D3D11_BIND_RENDER_TARGET)) return E_INVALIDARG;
  D3D11_RENDER_TARGET_VIEW_DESC d;
  if (pDesc) d = *pDesc;
  if (d.Format == DXGI_FORMAT_UNKNOWN) d.Format = texture->FDesc.Format;
  if (d.Format != texture->FDesc.Format || d.ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2D ||
      d.Texture2D.MipSlice >= texture->FDesc.MipLevels)
    return E_INVALIDARG;
  if (!ppRTView) return S_FALSE;
  auto* view = new (std::nothrow) ID3D11RenderTargetView();
  if (!view) return E_OUTOFMEMORY;
  view->FTexture = texture;
  view->FFormat = d.Format;
  view->FDesc = d;
  *ppRTView = view;
  return S_OK;
}

HRESULT ID3D11Device::CreateDepthStencilView(ID3D11Resource* pResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                             ID3D11DepthStencilView** ppDepthStencilView) {
  ID3D11Texture2D* texture = AsTexture(pResource);
  if (!texture || !(texture->FDesc.BindFlags & D3D11_BIND_DEPTH_STENCIL)) return E_INVALIDARG;
  D3D11_DEPTH_STENCIL_VIEW_DESC d;
  if (pDesc) d = *pDesc;
  if (d.Format == DXGI_FORMAT_UNKNOWN) d.Format = texture->FDesc.Format;
  if (d.Format != texture->FDesc.Format || d.ViewDimension != D3D11_DSV_DIMENSION_TEXTURE2D ||
      d.Texture2D.MipSlice >= texture->FDesc.MipLevels)
    return E_INVALIDARG;
  if (!ppDepthStencilView) return S_FALSE;
  auto* view = new (std::nothrow) ID3D11DepthStencilView();
  if (!view) return E_OUTOFMEMORY;
  view->FTexture = texture;
  view->FFormat = d.Format;
  view->FDesc = d;
  *ppDepthStencilView = view;
  return S_OK;
}

// --- shaders and layouts -------------------------------------------------------------------

ID3D11VertexShader::ID3D11VertexShader(std::unique_ptr<shader::Program> program) : FProgram(std::move(program)) {}
ID3D11VertexShader::~ID3D11VertexShader() = default;
ID3D11PixelShader::ID3D11PixelShader(std::unique_ptr<shader::Program> program) : FProgram(std::move(program)) {}
ID3D11PixelShader::~ID3D11PixelShader() = default;

HRESULT ID3D11Device::CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage*,
                                         ID3D11VertexShader** ppVertexShader) {
  auto program = shader::DecodeProgram(pShaderBytecode, BytecodeLength, shader::kVertex);
  if (!program) return E_INVALIDARG;
  for (const auto& out : program->outputs)
    if (out.semantic == shader::Semantic::SvTarget) return E_INVALIDARG;
  if (std::none_of(program->outputs.begin(), program->outputs.end(),
                   [](const shader::Signature& s) { return s.semantic == shader::Semantic::SvPosition; }))
    return E_INVALIDARG;
  if (!ppVertexShader) return S_FALSE;
  *ppVertexShader = new (std::nothrow) ID3D11VertexShader(std::move(program));
  return *ppVertexShader ? S_OK : E_OUTOFMEMORY;
}

HRESULT ID3D11Device::CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage*,
                                        ID3D11PixelShader** ppPixelShader) {
  auto program = shader::DecodeProgram(pShaderBytecode, BytecodeLength, shader::kPixel);
  if (!program) return E_INVALIDARG;
  for (const auto& out : program->outputs)
    if (out.semantic != shader::Semantic::SvTarget || out.index != 0) return E_INVALIDARG;
  if (!ppPixelShader) return S_FALSE;
  *ppPixelShader = new (std::nothrow) ID3D11PixelShader(std::move(program));
  return *ppPixelShader ? S_OK : E_OUTOFMEMORY;
}

namespace {

bool SemanticFromName(const char* name, shader::Semantic& s) {
  if (!name) return false;
  static constexpr struct {
    const char* Name;
    shader::Semantic Value;
  } Names[] = {{"POSITION", shader::Semantic::Position},
               {"COLOR", shader::Semantic::Color},
               {"TEXCOORD", shader::Semantic::TexCoord}};
  for (const auto& n : Names)
    if (CompareTextNoCase(name, n.Name) == 0) {
      s = n.Value;
      return true;
    }
  return false;
}

}  // namespace

HRESULT ID3D11Device::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                                        const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                                        ID3D11InputLayout** ppInputLayout) {
  if (!pInputElementDescs || NumElements == 0 || NumElements > 32) return E_INVALIDARG;
  auto program = shader::DecodeProgram(pShaderBytecodeWithInputSignature, BytecodeLength, shader::kVertex);
  if (!program) return E_INVALIDARG;
  std::vector<ID3D11InputLayout::Element> elements;
  UINT slotOffsets[16] = {};
  std::vector<bool> fed(program->inputs.size(), false);
  for (UINT i = 0; i < NumElements; ++i) {
    const D3D11_INPUT_ELEMENT_DESC& e = pInputElementDescs[i];
    shader::Semantic semantic;
    if (!SemanticFromName(e.SemanticName, semantic) || e.InputSlot >= 16 ||
        e.InputSlotClass != D3D11_INPUT_PER_VERTEX_DATA ||
        !(d3d11sw::FormatSupport(e.Format) & D3D11_FORMAT_SUPPORT_IA_VERTEX_BUFFER))
      return E_INVALIDARG;
    const UINT offset = e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? slotOffsets[e.InputSlot] : e.AlignedByteOffset;
    slotOffsets[e.InputSlot] = offset + FormatBytes(e.Format);
    for (std::size_t r = 0; r < program->inputs.size(); ++r) {
      if (program->inputs[r].semantic == semantic && program->inputs[r].index == e.SemanticIndex) {
        elements.push_back({static_cast<UINT>(r), e.Format, e.InputSlot, offset, FormatBytes(e.Format)});
        fed[r] = true;
      }
    }
  }
  if (std::find(fed.begin(), fed.end(), false) != fed.end()) return E_INVALIDARG;
  if (!ppInputLayout) return S_FALSE;
  auto* layout = new (std::nothrow) ID3D11InputLayout();
  if (!layout) return E_OUTOFMEMORY;
  layout->FElements = std::move(elements);
  *ppInputLayout = layout;
  return S_OK;
}

// --- states --------------------------------------------------------------------------------

HRESULT ID3D11Device::CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc, ID3D11BlendState** ppBlendState) {
  if (!pBlendStateDesc) return E_INVALIDARG;
  for (const auto& rt : pBlendStateDesc->RenderTarget) {
    for (D3D11_BLEND b : {rt.SrcBlend, rt.DestBlend, rt.SrcBlendAlpha, rt.DestBlendAlpha})
      if (b < D3D11_BLEND_ZERO || b > D3D11_BLEND_INV_DEST_COLOR) return E_INVALIDARG;
    for (D3D11_BLEND_OP op : {rt.BlendOp, rt.BlendOpAlpha})
      if (op < D3D11_BLEND_OP_ADD || op > D3D11_BLEND_OP_MAX) return E_INVALIDARG;
  }
  if (pBlendStateDesc->AlphaToCoverageEnable) return E_NOTIMPL;
  if (!ppBlendState) return S_FALSE;
  *ppBlendState = new (std::nothrow) ID3D11BlendState(*pBlendStateDesc);
  return *ppBlendState ? S_OK : E_OUTOFMEMORY;
}

HRESULT ID3D11Device::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                              ID3D11DepthStencilState** ppDepthStencilState) {
  if (!pDepthStencilDesc) return E_INVALIDARG;
  if (pDepthStencilDesc->DepthEnable || pDepthStencilDesc->StencilEnable) return E_NOTIMPL;
  if (!ppDepthStencilState) return S_FALSE;
  *ppDepthStencilState = new (std::nothrow) ID3D11DepthStencilState(*pDepthStencilDesc);
  return *ppDepthStencilState ? S_OK : E_OUTOFMEMORY;
}

HRESULT ID3D11Device::CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                            ID3D11RasterizerState** ppRasterizerState) {
  if (!pRasterizerDesc) return E_INVALIDARG;
  if (pRasterizerDesc->FillMode != D3D11_FILL_SOLID) return E_NOTIMPL;
  if (pRasterizerDesc->CullMode < D3D11_CULL_NONE || pRasterizerDesc->CullMode > D3D11_CULL_BACK) return E_INVALIDARG;
  if (!ppRasterizerState) return S_FALSE;
  *ppRasterizerState = new (std::nothrow) ID3D11RasterizerState(*pRasterizerDesc);
  return *ppRasterizerState ? S_OK : E_OUTOFMEMORY;
}

HRESULT ID3D11Device::CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc, ID3D11SamplerState** ppSamplerState) {
  if (!pSamplerDesc) return E_INVALIDARG;
  const D3D11_SAMPLER_DESC& d = *pSamplerDesc;
  if (d.Filter != D3D11_FILTER_MIN_MAG_MIP_POINT && d.Filter != D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR &&
      d.Filter != D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT && d.Filter != D3D11_FILTER_MIN_MAG_MIP_LINEAR)
    return E_NOTIMPL;
  for (auto a : {d.AddressU, d.AddressV, d.AddressW})
    if (a < D3D11_TEXTURE_ADDRESS_WRAP || a > D3D11_TEXTURE_ADDRESS_BORDER) return E_INVALIDARG;
  if (d.MaxAnisotropy > 16 || d.MinLOD > d.MaxLOD) return E_INVALIDARG;
  if (!ppSamplerState) return S_FALSE;
  *ppSamplerState = new (std::nothrow) ID3D11SamplerState(d);
  return *ppSamplerState ? S_OK : E_OUTOFMEMORY;
}

HRESULT ID3D11Device::CheckFormatSupport(DXGI_FORMAT Format, UINT* pFormatSupport) {
  if (!pFormatSupport) return E_INVALIDARG;
  *pFormatSupport = d3d11sw::FormatSupport(Format);
  return *pFormatSupport ? S_OK : E_FAIL;
}

HRESULT ID3D11Device::CheckMultisampleQualityLevels(DXGI_FORMAT Format, UINT SampleCount, UINT* pNumQualityLevels) {
  if (!pNumQualityLevels) return E_INVALIDARG;
  *pNumQualityLevels = 0;
  if (!(d3d11sw::FormatSupport(Format) & (D3D11_FORMAT_SUPPORT_RENDER_TARGET | D3D11_FORMAT_SUPPORT_DEPTH_STENCIL)))
    return E_INVALIDARG;
  if (SampleCount == 1) *pNumQualityLevels = 1;
  return S_OK;
}

}  // namespace nuvek
