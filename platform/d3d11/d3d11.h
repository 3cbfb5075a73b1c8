#pragma once

// Software Direct3D 11: the device, the immediate context and the objects they make,
// shaped like the real API so that code on top of it reads as Direct3D code. Only what
// the renderer uses exists. Everything runs on the processor; see the context's notes
// for the rasterization rules.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/com.h"
#include "platform/d3d11/dxgi.h"
#include "platform/raster/buffer_memory.h"
#include "platform/raster/types.h"

namespace nuvek {

namespace shader {
struct Program;
}
namespace raster {
class DrawPipeline;
struct DrawCall;
}
namespace d3d11sw {
struct DrawInput;
struct Subresource;
}

// ---------------------------------------------------------------------------------------
// Constants and descriptions

enum D3D_FEATURE_LEVEL : UINT {
  D3D_FEATURE_LEVEL_9_1 = 0x9100,
  D3D_FEATURE_LEVEL_9_2 = 0x9200,
  D3D_FEATURE_LEVEL_9_3 = 0x9300,
  D3D_FEATURE_LEVEL_10_0 = 0xa000,
  D3D_FEATURE_LEVEL_10_1 = 0xa100,
  D3D_FEATURE_LEVEL_11_0 = 0xb000,
  D3D_FEATURE_LEVEL_11_1 = 0xb100,
};

enum D3D_DRIVER_TYPE : UINT {
  D3D_DRIVER_TYPE_UNKNOWN = 0,
  D3D_DRIVER_TYPE_HARDWARE = 1,
  D3D_DRIVER_TYPE_REFERENCE = 2,
  D3D_DRIVER_TYPE_NULL = 3,
  D3D_DRIVER_TYPE_SOFTWARE = 4,
  D3D_DRIVER_TYPE_WARP = 5,
};

inline constexpr UINT D3D11_SDK_VERSION = 7;

enum D3D11_USAGE : UINT {
  D3D11_USAGE_DEFAULT = 0,
  D3D11_USAGE_IMMUTABLE = 1,
  D3D11_USAGE_DYNAMIC = 2,
  D3D11_USAGE_STAGING = 3,
};

enum D3D11_BIND_FLAG : UINT {
  D3D11_BIND_VERTEX_BUFFER = 0x1,
  D3D11_BIND_INDEX_BUFFER = 0x2,
  D3D11_BIND_CONSTANT_BUFFER = 0x4,
  D3D11_BIND_SHADER_RESOURCE = 0x8,
  D3D11_BIND_RENDER_TARGET = 0x20,
  D3D11_BIND_DEPTH_STENCIL = 0x40,
};

enum D3D11_CPU_ACCESS_FLAG : UINT {
  D3D11_CPU_ACCESS_WRITE = 0x10000,
  D3D11_CPU_ACCESS_READ = 0x20000,
};

enum D3D11_RESOURCE_MISC_FLAG : UINT {
  D3D11_RESOURCE_MISC_GENERATE_MIPS = 0x1,
};

enum D3D11_MAP : UINT {
  D3D11_MAP_READ = 1,
  D3D11_MAP_WRITE = 2,
  D3D11_MAP_READ_WRITE = 3,
  D3D11_MAP_WRITE_DISCARD = 4,
  D3D11_MAP_WRITE_NO_OVERWRITE = 5,
};

enum D3D11_FORMAT_SUPPORT : UINT {
  D3D11_FORMAT_SUPPORT_BUFFER = 0x1,
  D3D11_FORMAT_SUPPORT_IA_VERTEX_BUFFER = 0x2,
  D3D11_FORMAT_SUPPORT_IA_INDEX_BUFFER = 0x4,
  D3D11_FORMAT_SUPPORT_TEXTURE2D = 0x20,
  D3D11_FORMAT_SUPPORT_SHADER_SAMPLE = 0x100,
  D3D11_FORMAT_SUPPORT_MIP = 0x1000,
  D3D11_FORMAT_SUPPORT_MIP_AUTOGEN = 0x2000,
  D3D11_FORMAT_SUPPORT_RENDER_TARGET = 0x4000,
  D3D11_FORMAT_SUPPORT_BLENDABLE = 0x8000,
  D3D11_FORMAT_SUPPORT_DEPTH_STENCIL = 0x10000,
  D3D11_FORMAT_SUPPORT_DISPLAY = 0x80000,
};

enum D3D11_CLEAR_FLAG : UINT {
  D3D11_CLEAR_DEPTH = 0x1,
  D3D11_CLEAR_STENCIL = 0x2,
};

enum D3D11_PRIMITIVE_TOPOLOGY : UINT {
  D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED = 0,
  D3D11_PRIMITIVE_TOPOLOGY_POINTLIST = 1,
  D3D11_PRIMITIVE_TOPOLOGY_LINELIST = 2,
  D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4,
};

enum D3D11_INPUT_CLASSIFICATION : UINT {
  D3D11_INPUT_PER_VERTEX_DATA = 0,
  D3D11_INPUT_PER_INSTANCE_DATA = 1,
};
inline constexpr UINT D3D11_APPEND_ALIGNED_ELEMENT = 0xffffffff;

enum D3D11_FILTER : UINT {
  D3D11_FILTER_MIN_MAG_MIP_POINT = 0,
  D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x1,
  D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
  D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
};

enum D3D11_TEXTURE_ADDRESS_MODE : UINT {
  D3D11_TEXTURE_ADDRESS_WRAP = 1,
  D3D11_TEXTURE_ADDRESS_MIRROR = 2,
  D3D11_TEXTURE_ADDRESS_CLAMP = 3,
  D3D11_TEXTURE_ADDRESS_BORDER = 4,
};

enum D3D11_COMPARISON_FUNC : UINT {
  D3D11_COMPARISON_NEVER = 1,
  D3D11_COMPARISON_LESS = 2,
  D3D11_COMPARISON_EQUAL = 3,
  D3D11_COMPARISON_LESS_EQUAL = 4,
  D3D11_COMPARISON_GREATER = 5,
  D3D11_COMPARISON_NOT_EQUAL = 6,
  D3D11_COMPARISON_GREATER_EQUAL = 7,
  D3D11_COMPARISON_ALWAYS = 8,
};

enum D3D11_BLEND : UINT {
  D3D11_BLEND_ZERO = 1,
  D3D11_BLEND_ONE = 2,
  D3D11_BLEND_SRC_COLOR = 3,
  D3D11_BLEND_INV_SRC_COLOR = 4,
  D3D11_BLEND_SRC_ALPHA = 5,
  D3D11_BLEND_INV_SRC_ALPHA = 6,
  D3D11_BLEND_DEST_ALPHA = 7,
  D3D11_BLEND_INV_DEST_ALPHA = 8,
  D3D11_BLEND_DEST_COLOR = 9,
  D3D11_BLEND_INV_DEST_COLOR = 10,
};

enum D3D11_BLEND_OP : UINT {
  D3D11_BLEND_OP_ADD = 1,
  D3D11_BLEND_OP_SUBTRACT = 2,
  D3D11_BLEND_OP_REV_SUBTRACT = 3,
  D3D11_BLEND_OP_MIN = 4,
  D3D11_BLEND_OP_MAX = 5,
};

inline constexpr std::uint8_t D3D11_COLOR_WRITE_ENABLE_ALL = 0xF;

enum D3D11_FILL_MODE : UINT { D3D11_FILL_WIREFRAME = 2, D3D11_FILL_SOLID = 3 };
enum D3D11_CULL_MODE : UINT { D3D11_CULL_NONE = 1, D3D11_CULL_FRONT = 2, D3D11_CULL_BACK = 3 };

enum D3D11_DEPTH_WRITE_MASK : UINT { D3D11_DEPTH_WRITE_MASK_ZERO = 0, D3D11_DEPTH_WRITE_MASK_ALL = 1 };
enum D3D11_STENCIL_OP : UINT { D3D11_STENCIL_OP_KEEP = 1 };

enum D3D11_SRV_DIMENSION : UINT { D3D11_SRV_DIMENSION_TEXTURE2D = 4 };
enum D3D11_RTV_DIMENSION : UINT { D3D11_RTV_DIMENSION_TEXTURE2D = 4 };
enum D3D11_DSV_DIMENSION : UINT { D3D11_DSV_DIMENSION_TEXTURE2D = 3 };

struct D3D11_BUFFER_DESC {
  UINT ByteWidth = 0;
  D3D11_USAGE Usage = D3D11_USAGE_DEFAULT;
  UINT BindFlags = 0;
  UINT CPUAccessFlags = 0;
  UINT MiscFlags = 0;
  UINT StructureByteStride = 0;
};

struct D3D11_TEXTURE2D_DESC {
  UINT Width = 0;
  UINT Height = 0;
  UINT MipLevels = 1;  // 0 = the full chain down to 1 x 1
  UINT ArraySize = 1;
  DXGI_FORMAT Format = DXGI_FORMAT_UNKNOWN;
  DXGI_SAMPLE_DESC SampleDesc;
  D3D11_USAGE Usage = D3D11_USAGE_DEFAULT;
  UINT BindFlags = 0;
  UINT CPUAccessFlags = 0;
  UINT MiscFlags = 0;
};

struct D3D11_SUBRESOURCE_DATA {
  const void* pSysMem = nullptr;
  UINT SysMemPitch = 0;
  UINT SysMemSlicePitch = 0;
};

struct D3D11_MAPPED_SUBRESOURCE {
  void* pData = nullptr;
  UINT RowPitch = 0;
  UINT DepthPitch = 0;
};

struct D3D11_TEX2D_SRV {
  UINT MostDetailedMip = 0;
  UINT MipLevels = UINT(-1);  // -1 = all levels from MostDetailedMip on
};
struct D3D11_SHADER_RESOURCE_VIEW_DESC {
  DXGI_FORMAT Format = DXGI_FORMAT_UNKNOWN;
  D3D11_SRV_DIMENSION ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
  D3D11_TEX2D_SRV Texture2D;
};

struct D3D11_TEX2D_RTV {
  UINT MipSlice = 0;
};
struct D3D11_RENDER_TARGET_VIEW_DESC {
  DXGI_FORMAT Format = DXGI_FORMAT_UNKNOWN;
  D3D11_RTV_DIMENSION ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
  D3D11_TEX2D_RTV Texture2D;
};

struct D3D11_TEX2D_DSV {
  UINT MipSlice = 0;
};
struct D3D11_DEPTH_STENCIL_VIEW_DESC {
  DXGI_FORMAT Format = DXGI_FORMAT_UNKNOWN;
  D3D11_DSV_DIMENSION ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
  UINT Flags = 0;
  D3D11_TEX2D_DSV Texture2D;
};

struct D3D11_SAMPLER_DESC {
  D3D11_FILTER Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  D3D11_TEXTURE_ADDRESS_MODE AddressU = D3D11_TEXTURE_ADDRESS_CLAMP;
  D3D11_TEXTURE_ADDRESS_MODE AddressV = D3D11_TEXTURE_ADDRESS_CLAMP;
  D3D11_TEXTURE_ADDRESS_MODE AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  FLOAT MipLODBias = 0;
  UINT MaxAnisotropy = 1;
  D3D11_COMPARISON_FUNC ComparisonFunc = D3D11_COMPARISON_NEVER;
  FLOAT BorderColor[4] = {1, 1, 1, 1};
  FLOAT MinLOD = 0;
  FLOAT MaxLOD = 3.402823466e+38f;
};

struct D3D11_RENDER_TARGET_BLEND_DESC {
  BOOL BlendEnable = 0;
  D3D11_BLEND SrcBlend = D3D11_BLEND_ONE;
  D3D11_BLEND DestBlend = D3D11_BLEND_ZERO;
  D3D11_BLEND_OP BlendOp = D3D11_BLEND_OP_ADD;
  D3D11_BLEND SrcBlendAlpha = D3D11_BLEND_ONE;
  D3D11_BLEND DestBlendAlpha = D3D11_BLEND_ZERO;
  D3D11_BLEND_OP BlendOpAlpha = D3D11_BLEND_OP_ADD;
  std::uint8_t RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
};

struct D3D11_BLEND_DESC {
  BOOL AlphaToCoverageEnable = 0;
  BOOL IndependentBlendEnable = 0;
  D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

struct D3D11_RASTERIZER_DESC {
  D3D11_FILL_MODE FillMode = D3D11_FILL_SOLID;
  D3D11_CULL_MODE CullMode = D3D11_CULL_BACK;
  BOOL FrontCounterClockwise = 0;
  int DepthBias = 0;
  FLOAT DepthBiasClamp = 0;
  FLOAT SlopeScaledDepthBias = 0;
  BOOL DepthClipEnable = 1;
  BOOL ScissorEnable = 0;
  BOOL MultisampleEnable = 0;
  BOOL AntialiasedLineEnable = 0;
};

struct D3D11_DEPTH_STENCILOP_DESC {
  D3D11_STENCIL_OP StencilFailOp = D3D11_STENCIL_OP_KEEP;
  D3D11_STENCIL_OP StencilDepthFailOp = D3D11_STENCIL_OP_KEEP;
  D3D11_STENCIL_OP StencilPassOp = D3D11_STENCIL_OP_KEEP;
  D3D11_COMPARISON_FUNC StencilFunc = D3D11_COMPARISON_ALWAYS;
};

struct D3D11_DEPTH_STENCIL_DESC {
  BOOL DepthEnable = 1;
  D3D11_DEPTH_WRITE_MASK DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
  D3D11_COMPARISON_FUNC DepthFunc = D3D11_COMPARISON_LESS;
  BOOL StencilEnable = 0;
  std::uint8_t StencilReadMask = 0xff;
  std::uint8_t StencilWriteMask = 0xff;
  D3D11_DEPTH_STENCILOP_DESC FrontFace;
  D3D11_DEPTH_STENCILOP_DESC BackFace;
};

struct D3D11_INPUT_ELEMENT_DESC {
  const char* SemanticName = nullptr;
  UINT SemanticIndex = 0;
  DXGI_FORMAT Format = DXGI_FORMAT_UNKNOWN;
  UINT InputSlot = 0;
  UINT AlignedByteOffset = 0;
  D3D11_INPUT_CLASSIFICATION InputSlotClass = D3D11_INPUT_PER_VERTEX_DATA;
  UINT InstanceDataStepRate = 0;
};

struct D3D11_VIEWPORT {
  FLOAT TopLeftX = 0;
  FLOAT TopLeftY = 0;
  FLOAT Width = 0;
  FLOAT Height = 0;
  FLOAT MinDepth = 0;
  FLOAT MaxDepth = 0;
};

struct D3D11_RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

struct D3D11_BOX {
  UINT left = 0, top = 0, front = 0, right = 0, bottom = 0, back = 1;
};

// ---------------------------------------------------------------------------------------
// Objects

class ID3D11DeviceChild : public IUnknown {};

class ID3D11Resource : public ID3D11DeviceChild {
 public:
  enum class Kind { Buffer, Texture2D };
  Kind ResourceKind() const { return FKind; }

 protected:
  explicit ID3D11Resource(Kind kind) : FKind(kind) {}
  Kind FKind;
  bool FMapped = false;
  friend class ID3D11DeviceContext;
};

class ID3D11Buffer final : public ID3D11Resource {
 public:
  void GetDesc(D3D11_BUFFER_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  friend class ID3D11DeviceContext;
  friend struct d3d11sw::DrawInput;
  explicit ID3D11Buffer(const D3D11_BUFFER_DESC& desc);
  ~ID3D11Buffer() override;
  D3D11_BUFFER_DESC FDesc;
  raster::BufferMemory FMemory;
};

class ID3D11Texture2D final : public ID3D11Resource {
 public:
  void GetDesc(D3D11_TEXTURE2D_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  friend class ID3D11DeviceContext;
  friend struct d3d11sw::DrawInput;
  friend class ID3D11ShaderResourceView;
  struct Level {
    std::uint8_t* Bits;
    UINT Width, Height, RowPitch;
  };
  explicit ID3D11Texture2D(const D3D11_TEXTURE2D_DESC& desc);
  ~ID3D11Texture2D() override;
  D3D11_TEXTURE2D_DESC FDesc;  // MipLevels is the real count
  std::vector<Level> FLevels;
  std::unique_ptr<std::uint8_t[]> FStorage;  // null when the pixels live in host memory
};

class ID3D11View : public ID3D11DeviceChild {
 public:
  void GetResource(ID3D11Resource** ppResource) const { AssignOut<ID3D11Resource>(ppResource, FTexture.Get()); }

 protected:
  ComPtr<ID3D11Texture2D> FTexture;
  DXGI_FORMAT FFormat = DXGI_FORMAT_UNKNOWN;
  friend class ID3D11Device;
  friend class ID3D11DeviceContext;
  friend struct d3d11sw::DrawInput;
};

class ID3D11ShaderResourceView final : public ID3D11View {
 public:
  void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  friend class ID3D11DeviceContext;
  friend struct d3d11sw::DrawInput;
  ID3D11ShaderResourceView() = default;
  D3D11_SHADER_RESOURCE_VIEW_DESC FDesc;  // MipLevels resolved to a count
};

class ID3D11RenderTargetView final : public ID3D11View {
 public:
  void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  friend class ID3D11DeviceContext;
  friend struct d3d11sw::DrawInput;
  ID3D11RenderTargetView() = default;
  D3D11_RENDER_TARGET_VIEW_DESC FDesc;
};

class ID3D11DepthStencilView final : public ID3D11View {
 public:
  void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  friend class ID3D11DeviceContext;
  ID3D11DepthStencilView() = default;
  D3D11_DEPTH_STENCIL_VIEW_DESC FDesc;
};

class ID3D11SamplerState final : public ID3D11DeviceChild {
 public:
  void GetDesc(D3D11_SAMPLER_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  friend struct d3d11sw::DrawInput;
  explicit ID3D11SamplerState(const D3D11_SAMPLER_DESC& desc);
  D3D11_SAMPLER_DESC FDesc;
  raster::SamplerDesc FRaster;  // the same for the rasterizer
};

class ID3D11BlendState final : public ID3D11DeviceChild {
 public:
  void GetDesc(D3D11_BLEND_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  friend struct d3d11sw::DrawInput;
  explicit ID3D11BlendState(const D3D11_BLEND_DESC& desc);
  D3D11_BLEND_DESC FDesc;
  raster::BlendDesc FRaster;  // render target 0's blending for the rasterizer
};

class ID3D11RasterizerState final : public ID3D11DeviceChild {
 public:
  void GetDesc(D3D11_RASTERIZER_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  friend struct d3d11sw::DrawInput;
  explicit ID3D11RasterizerState(const D3D11_RASTERIZER_DESC& desc) : FDesc(desc) {}
  D3D11_RASTERIZER_DESC FDesc;
};

class ID3D11DepthStencilState final : public ID3D11DeviceChild {
 public:
  void GetDesc(D3D11_DEPTH_STENCIL_DESC* pDesc) const { *pDesc = FDesc; }

 private:
  friend class ID3D11Device;
  explicit ID3D11DepthStencilState(const D3D11_DEPTH_STENCIL_DESC& desc) : FDesc(desc) {}
  D3D11_DEPTH_STENCIL_DESC FDesc;
};

class ID3D11VertexShader final : public ID3D11DeviceChild {
 private:
  friend class ID3D11Device;
  friend struct d3d11sw::DrawInput;
  explicit ID3D11VertexShader(std::unique_ptr<shader::Program> program);
  ~ID3D11VertexShader() override;
  std::unique_ptr<shader::Program> FProgram;
};

class ID3D11PixelShader final : public ID3D11DeviceChild {
 private:
  friend class ID3D11Device;
  friend struct d3d11sw::DrawInput;
  explicit ID3D11PixelShader(std::unique_ptr<shader::Program> program);
  ~ID3D11PixelShader() override;
  std::unique_ptr<shader::Program> FProgram;
};

class ID3D11InputLayout final : public ID3D11DeviceChild {
 private:
  friend class ID3D11Device;
  friend struct d3d11sw::DrawInput;
  struct Element {
    UINT Register;  // vertex shader input register it feeds
    DXGI_FORMAT Format;
    UINT Slot;
    UINT Offset;
    UINT Bytes;  // of the format, found once for every draw that reads it
  };
  ID3D11InputLayout() = default;
  std::vector<Element> FElements;
};

class ID3D11ClassInstance;
class ID3D11ClassLinkage;
class ID3D11DeviceContext;

class ID3D11Device : public IUnknown {
 public:
  HRESULT QueryInterface(IID riid, void** ppvObject) override;

  HRESULT CreateBuffer(const D3D11_BUFFER_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                       ID3D11Buffer** ppBuffer);
  HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                          ID3D11Texture2D** ppTexture2D);
  HRESULT CreateShaderResourceView(ID3D11Resource* pResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                   ID3D11ShaderResourceView** ppSRView);
  HRESULT CreateRenderTargetView(ID3D11Resource* pResource, const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                 ID3D11RenderTargetView** ppRTView);
  HRESULT CreateDepthStencilView(ID3D11Resource* pResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                 ID3D11DepthStencilView** ppDepthStencilView);
  HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                            const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                            ID3D11InputLayout** ppInputLayout);
  HRESULT CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage* pClassLinkage,
                             ID3D11VertexShader** ppVertexShader);
  HRESULT CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage* pClassLinkage,
                            ID3D11PixelShader** ppPixelShader);
  HRESULT CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc, ID3D11BlendState** ppBlendState);
  HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                  ID3D11DepthStencilState** ppDepthStencilState);
  HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                ID3D11RasterizerState** ppRasterizerState);
  HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc, ID3D11SamplerState** ppSamplerState);
  HRESULT CheckFormatSupport(DXGI_FORMAT Format, UINT* pFormatSupport);
  // The layer does not multisample: only a count of 1 has a quality level.
  HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT Format, UINT SampleCount, UINT* pNumQualityLevels);
  D3D_FEATURE_LEVEL GetFeatureLevel() const { return FFeatureLevel; }
  void GetImmediateContext(ID3D11DeviceContext** ppImmediateContext);

  // Host extension (no Direct3D counterpart): a render-target texture over memory the
  // caller owns and keeps alive for the texture's lifetime, one level, no multisampling.
  HRESULT CreateTexture2DOverMemory(const D3D11_TEXTURE2D_DESC* pDesc, void* pBits, UINT RowPitch,
                                    ID3D11Texture2D** ppTexture2D);

 protected:
  explicit ID3D11Device(D3D_FEATURE_LEVEL level);
  ~ID3D11Device() override;

 private:
  friend HRESULT D3D11CreateDevice(IDXGIAdapter1*, D3D_DRIVER_TYPE, void*, UINT, const D3D_FEATURE_LEVEL*, UINT,
                                   UINT, ID3D11Device**, D3D_FEATURE_LEVEL*, ID3D11DeviceContext**);
  D3D_FEATURE_LEVEL FFeatureLevel;
  ID3D11DeviceContext* FContext = nullptr;  // owned reference
  IDXGIAdapter1* FAdapter = nullptr;        // owned reference
};

// The 11.1 interface: offers nothing more here, but its presence tells the caller the
// runtime is 11.1.
class ID3D11Device1 final : public ID3D11Device {
 private:
  friend HRESULT D3D11CreateDevice(IDXGIAdapter1*, D3D_DRIVER_TYPE, void*, UINT, const D3D_FEATURE_LEVEL*, UINT,
                                   UINT, ID3D11Device**, D3D_FEATURE_LEVEL*, ID3D11DeviceContext**);
  using ID3D11Device::ID3D11Device;
};

// The immediate context. Rasterization follows Direct3D 11: vertices snap to 1/256 pixel,
// pixel centres lie at +0.5, triangles use the top-left fill rule, lines the diamond-exit
// rule (the last pixel is left out), points cover the pixel whose centre they hit.
// Shader outputs are quantized to the target's precision before blending; for 8-bit
// targets blending is exact integer arithmetic rounded to nearest. Triangles are clipped
// to a guard band around the viewport; vertices with W <= 0 drop their primitive, and
// depth and stencil testing are not available (the states must disable them).
class ID3D11DeviceContext final : public IUnknown {
 public:
  // Input assembler
  void IASetInputLayout(ID3D11InputLayout* pInputLayout);
  void IASetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppVertexBuffers, const UINT* pStrides,
                          const UINT* pOffsets);
  void IASetIndexBuffer(ID3D11Buffer* pIndexBuffer, DXGI_FORMAT Format, UINT Offset);
  void IAGetIndexBuffer(ID3D11Buffer** pIndexBuffer, DXGI_FORMAT* Format, UINT* Offset);
  void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY Topology);
  // Hands out added references (null for empty slots).
  void IAGetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer** ppVertexBuffers, UINT* pStrides,
                          UINT* pOffsets);

  // Shader stages
  void VSSetShader(ID3D11VertexShader* pVertexShader, ID3D11ClassInstance* const* ppClassInstances,
                   UINT NumClassInstances);
  void PSSetShader(ID3D11PixelShader* pPixelShader, ID3D11ClassInstance* const* ppClassInstances,
                   UINT NumClassInstances);
  void VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers);
  void PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers);
  void PSSetShaderResources(UINT StartSlot, UINT NumViews, ID3D11ShaderResourceView* const* ppShaderResourceViews);
  void PSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers);
  void PSGetShaderResources(UINT StartSlot, UINT NumViews, ID3D11ShaderResourceView** ppShaderResourceViews);

  // Rasterizer
  void RSSetState(ID3D11RasterizerState* pRasterizerState);
  void RSSetViewports(UINT NumViewports, const D3D11_VIEWPORT* pViewports);
  // With pViewports null, *pNumViewports receives the bound count.
  void RSGetViewports(UINT* pNumViewports, D3D11_VIEWPORT* pViewports);
  void RSSetScissorRects(UINT NumRects, const D3D11_RECT* pRects);
  void RSGetScissorRects(UINT* pNumRects, D3D11_RECT* pRects);

  // Output merger
  void OMSetBlendState(ID3D11BlendState* pBlendState, const FLOAT BlendFactor[4], UINT SampleMask);
  // Hands out an added reference (null for the default state).
  void OMGetBlendState(ID3D11BlendState** ppBlendState, FLOAT BlendFactor[4], UINT* pSampleMask);
  void OMSetDepthStencilState(ID3D11DepthStencilState* pDepthStencilState, UINT StencilRef);
  void OMSetRenderTargets(UINT NumViews, ID3D11RenderTargetView* const* ppRenderTargetViews,
                          ID3D11DepthStencilView* pDepthStencilView);
  // Hands out added references (null for empty slots).
  void OMGetRenderTargets(UINT NumViews, ID3D11RenderTargetView** ppRenderTargetViews,
                          ID3D11DepthStencilView** ppDepthStencilView);

  // Resources
  HRESULT Map(ID3D11Resource* pResource, UINT Subresource, D3D11_MAP MapType, UINT MapFlags,
              D3D11_MAPPED_SUBRESOURCE* pMappedResource);
  void Unmap(ID3D11Resource* pResource, UINT Subresource);
  void CopyResource(ID3D11Resource* pDstResource, ID3D11Resource* pSrcResource);
  void CopySubresourceRegion(ID3D11Resource* pDstResource, UINT DstSubresource, UINT DstX, UINT DstY, UINT DstZ,
                             ID3D11Resource* pSrcResource, UINT SrcSubresource, const D3D11_BOX* pSrcBox);
  void UpdateSubresource(ID3D11Resource* pDstResource, UINT DstSubresource, const D3D11_BOX* pDstBox,
                         const void* pSrcData, UINT SrcRowPitch, UINT SrcDepthPitch);
  void GenerateMips(ID3D11ShaderResourceView* pShaderResourceView);
  void ClearRenderTargetView(ID3D11RenderTargetView* pRenderTargetView, const FLOAT ColorRGBA[4]);
  void ClearDepthStencilView(ID3D11DepthStencilView* pDepthStencilView, UINT ClearFlags, FLOAT Depth,
                             std::uint8_t Stencil);

  // Drawing
  void Draw(UINT VertexCount, UINT StartVertexLocation);
  void DrawIndexed(UINT IndexCount, UINT StartIndexLocation, int BaseVertexLocation);

  // Unbinds everything and restores the default states.
  void ClearState();

  // Draws run on internal worker threads and may still be in progress when Draw returns.
  // Every call of the context that reads or writes resources waits for them; a host that
  // reads a render target's memory directly (a target over its own memory) calls Flush
  // first. Flush returns when every draw so far is in the target.
  void Flush();

  // Host extension: the number of worker threads (0 draws on the calling thread inside
  // Draw). The default is one less than the processor count, at most 15, or the value of
  // the environment variable NUVEK_D3D11_THREADS. Threads switched off stay asleep and come
  // back when as many are asked for again.
  void SetWorkerThreads(UINT count);
  UINT WorkerThreads() const;

  // Test aid: run every pixel through the general shader interpreter instead of the
  // specialised paths for recognised programs.
  void SetFastPathsEnabled(bool enabled) { FFastPaths = enabled; }

 private:
  friend class ID3D11Device;
  friend struct d3d11sw::DrawInput;
  friend HRESULT D3D11CreateDevice(IDXGIAdapter1*, D3D_DRIVER_TYPE, void*, UINT, const D3D_FEATURE_LEVEL*, UINT,
                                   UINT, ID3D11Device**, D3D_FEATURE_LEVEL*, ID3D11DeviceContext**);
  ID3D11DeviceContext();
  ~ID3D11DeviceContext() override;
  static void CopyTextureRegion(ID3D11Texture2D* dst, UINT dstLevel, UINT dx, UINT dy, ID3D11Texture2D* src,
                                UINT srcLevel, UINT left, UINT top, UINT right, UINT bottom);

  static constexpr UINT kVertexSlots = 16;
  static constexpr UINT kConstantSlots = 14;
  static constexpr UINT kResourceSlots = 16;
  static constexpr UINT kSamplerSlots = 16;
  static constexpr UINT kViewports = 16;
  static constexpr UINT kTargets = 8;

  ComPtr<ID3D11InputLayout> FInputLayout;
  ComPtr<ID3D11Buffer> FVertexBuffers[kVertexSlots];
  UINT FStrides[kVertexSlots] = {};
  UINT FOffsets[kVertexSlots] = {};
  ComPtr<ID3D11Buffer> FIndexBuffer;
  DXGI_FORMAT FIndexFormat = DXGI_FORMAT_UNKNOWN;
  UINT FIndexOffset = 0;
  D3D11_PRIMITIVE_TOPOLOGY FTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
  ComPtr<ID3D11VertexShader> FVertexShader;
  ComPtr<ID3D11PixelShader> FPixelShader;
  ComPtr<ID3D11Buffer> FVSConstants[kConstantSlots];
  ComPtr<ID3D11Buffer> FPSConstants[kConstantSlots];
  ComPtr<ID3D11ShaderResourceView> FPSResources[kResourceSlots];
  ComPtr<ID3D11SamplerState> FPSSamplers[kSamplerSlots];
  ComPtr<ID3D11RasterizerState> FRasterizerState;
  D3D11_VIEWPORT FViewports[kViewports] = {};
  UINT FViewportCount = 0;
  D3D11_RECT FScissorRects[kViewports] = {};
  UINT FScissorCount = 0;
  ComPtr<ID3D11BlendState> FBlendState;
  FLOAT FBlendFactor[4] = {1, 1, 1, 1};
  UINT FSampleMask = 0xffffffff;
  ComPtr<ID3D11DepthStencilState> FDepthStencilState;
  UINT FStencilRef = 0;
  ComPtr<ID3D11RenderTargetView> FRenderTargets[kTargets];
  ComPtr<ID3D11DepthStencilView> FDepthStencil;
  bool FFastPaths = true;
  // Bit s: slot s holds an object, so a draw reads only the slots up to the last bound one.
  std::uint32_t FVertexBound = 0, FVSConstantBound = 0, FPSConstantBound = 0, FPSResourceBound = 0,
                FPSSamplerBound = 0;
  std::unique_ptr<raster::DrawPipeline> FPipeline;  // queued draws and scratch memory
  std::unique_ptr<raster::DrawCall> FDrawCall;      // the next draw's description, reused
};

// Creates the software device. pAdapter may be null (the software adapter); the driver
// type is ignored. The highest requested feature level up to 11.1 is granted (11.0 when
// none is requested).
HRESULT D3D11CreateDevice(IDXGIAdapter1* pAdapter, D3D_DRIVER_TYPE DriverType, void* Software, UINT Flags,
                          const D3D_FEATURE_LEVEL* pFeatureLevels, UINT FeatureLevels, UINT SDKVersion,
                          ID3D11Device** ppDevice, D3D_FEATURE_LEVEL* pFeatureLevel,
                          ID3D11DeviceContext** ppImmediateContext);

// Whether the Direct3D 11 runtime is present: the software layer always is.
bool D3D11RuntimeAvailable();

}  // namespace nuvek
