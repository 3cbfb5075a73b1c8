#include "render/d3d/dx11_shader_effect.h"

#include <algorithm>
#include <cstring>

#include "render/float_exceptions.h"
#include "base/ascii.h"

namespace nuvek {

// --- variables -----------------------------------------------------------------------------

void TDX11BufferVariables::Sort() {
  std::sort(Data.begin(), Data.end(), [](const TDX11BufferVariable& a, const TDX11BufferVariable& b) {
    return CompareTextNoCase(a.VariableName, b.VariableName) < 0;
  });
  DataDirty = false;
}

void TDX11BufferVariables::Declare(const std::string& Name, int ByteAddress, int SizeInBytes) {
  for (auto& v : Data)
    if (CompareTextNoCase(v.VariableName, Name) == 0) {
      v.ByteAddress = ByteAddress;
      v.SizeInBytes = SizeInBytes;
      return;
    }
  Data.push_back({Name, ByteAddress, SizeInBytes});
  DataDirty = true;
}

const TDX11BufferVariable* TDX11BufferVariables::GetVariable(const std::string& Name) {
  if (DataDirty) Sort();
  auto it = std::lower_bound(Data.begin(), Data.end(), Name, [](const TDX11BufferVariable& v, const std::string& n) {
    return CompareTextNoCase(v.VariableName, n) < 0;
  });
  return it != Data.end() && CompareTextNoCase(it->VariableName, Name) == 0 ? &*it : nullptr;
}

// --- constant buffer -----------------------------------------------------------------------

TDX11ConstantBuffer::TDX11ConstantBuffer(TDX11DeviceContext* AContext, std::string AName)
    : FContext(AContext), FName(std::move(AName)) {}

TDX11ConstantBuffer::~TDX11ConstantBuffer() { Finalize(); }

bool TDX11ConstantBuffer::Initialize() {
  if (!FContext || !FContext->Device() || FInitialized || FBufferSize <= 0) return false;
  D3D11_BUFFER_DESC desc;
  // Constant buffers come in whole 16-byte registers; the device refuses other widths.
  desc.ByteWidth = (static_cast<UINT>(FBufferSize) + 15u) / 16u * 16u;
  desc.Usage = D3D11_USAGE_DYNAMIC;
  desc.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  {
    TFloatExceptionMask mask;
    if (FAILED(FContext->Device()->CreateBuffer(&desc, nullptr, FVideoBuffer.ReleaseAndGetAddressOf()))) return false;
  }
  FSystemBuffer.reset(new std::uint8_t[FBufferSize]());
  FInitialized = true;
  return true;
}

void TDX11ConstantBuffer::Finalize() {
  TFloatExceptionMask mask;
  FVideoBuffer = nullptr;
  FSystemBuffer.reset();
  FInitialized = false;
}

bool TDX11ConstantBuffer::Update() {
  if (!FInitialized || !FContext->Context()) return false;
  TFloatExceptionMask mask;
  D3D11_MAPPED_SUBRESOURCE mapped;
  if (FAILED(FContext->Context()->Map(FVideoBuffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return false;
  std::memcpy(mapped.pData, FSystemBuffer.get(), FBufferSize);
  FContext->Context()->Unmap(FVideoBuffer.Get(), 0);
  return true;
}

bool TDX11ConstantBuffer::Bind() {
  if (FBufferType == TDX11ConstantBufferType::Unknown || FConstantIndex < 0 || !FVideoBuffer || !FContext->Context())
    return false;
  TFloatExceptionMask mask;
  ID3D11Buffer* buffers[] = {FVideoBuffer.Get()};
  if (FBufferType == TDX11ConstantBufferType::Vertex)
    FContext->Context()->VSSetConstantBuffers(FConstantIndex, 1, buffers);
  else
    FContext->Context()->PSSetConstantBuffers(FConstantIndex, 1, buffers);
  return true;
}

bool TDX11ConstantBuffer::SetBytes(const std::string& VariableName, const void* Value, int ElementSize, int SubIndex) {
  const TDX11BufferVariable* v = FVariables.GetVariable(VariableName);
  if (!v || !FSystemBuffer || SubIndex < 0) return false;
  const long long offset = static_cast<long long>(SubIndex) * ElementSize;
  if (offset >= v->SizeInBytes) return false;
  const long long start = v->ByteAddress + offset;
  long long bytes = std::min<long long>(ElementSize, v->SizeInBytes - offset);
  if (start < 0 || start >= FBufferSize) return false;
  bytes = std::min<long long>(bytes, FBufferSize - start);  // never past the system copy
  std::memcpy(FSystemBuffer.get() + start, Value, static_cast<std::size_t>(bytes));
  return true;
}

bool TDX11ConstantBuffer::SetInt(const std::string& N, std::int32_t V, int S) { return SetBytes(N, &V, 4, S); }
bool TDX11ConstantBuffer::SetUInt(const std::string& N, std::uint32_t V, int S) { return SetBytes(N, &V, 4, S); }
bool TDX11ConstantBuffer::SetFloat(const std::string& N, float V, int S) { return SetBytes(N, &V, 4, S); }
bool TDX11ConstantBuffer::SetPoint2(const std::string& N, const float (&V)[2], int S) { return SetBytes(N, V, 8, S); }
bool TDX11ConstantBuffer::SetVector3(const std::string& N, const float (&V)[3], int S) { return SetBytes(N, V, 12, S); }
bool TDX11ConstantBuffer::SetVector4(const std::string& N, const float (&V)[4], int S) { return SetBytes(N, V, 16, S); }
bool TDX11ConstantBuffer::SetMatrix4(const std::string& N, const float (&V)[16], int S) {
  float t[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t[c * 4 + r] = V[r * 4 + c];
  return SetBytes(N, t, 64, S);
}

// --- effect --------------------------------------------------------------------------------

TDX11ShaderEffect::TDX11ShaderEffect(TDX11DeviceContext* AContext) : FContext(AContext) {}

TDX11ShaderEffect::~TDX11ShaderEffect() {
  Finalize();
  RemoveAllConstantBuffers();
}

void TDX11ShaderEffect::SetVertexLayout(const D3D11_INPUT_ELEMENT_DESC* Content, int ElementCount) {
  VertexLayoutDesc.clear();
  VertexLayoutNames.clear();
  if (!Content || ElementCount <= 0) return;
  VertexLayoutNames.reserve(ElementCount);
  for (int i = 0; i < ElementCount; ++i) VertexLayoutNames.emplace_back(Content[i].SemanticName ? Content[i].SemanticName : "");
  VertexLayoutDesc.assign(Content, Content + ElementCount);
  for (int i = 0; i < ElementCount; ++i) VertexLayoutDesc[i].SemanticName = VertexLayoutNames[i].c_str();
}

void TDX11ShaderEffect::SetShaderCodes(const void* AVertexShader, int VertexShaderLength, const void* APixelShader,
                                       int PixelShaderLength) {
  BinaryVS.clear();
  BinaryPS.clear();
  if (AVertexShader && VertexShaderLength > 0) {
    const auto* p = static_cast<const std::uint8_t*>(AVertexShader);
    BinaryVS.assign(p, p + VertexShaderLength);
  }
  if (APixelShader && PixelShaderLength > 0) {
    const auto* p = static_cast<const std::uint8_t*>(APixelShader);
    BinaryPS.assign(p, p + PixelShaderLength);
  }
}

void TDX11ShaderEffect::SortBuffers() {
  std::sort(ConstantBuffers.begin(), ConstantBuffers.end(),
            [](const auto& a, const auto& b) { return CompareTextNoCase(a->Name(), b->Name()) < 0; });
  ConstantBuffersDirty = false;
}

TDX11ConstantBuffer* TDX11ShaderEffect::GetConstantBuffer(const std::string& Name) {
  if (ConstantBuffersDirty) SortBuffers();
  for (const auto& b : ConstantBuffers)
    if (CompareTextNoCase(b->Name(), Name) == 0) return b.get();
  return nullptr;
}

TDX11ConstantBuffer* TDX11ShaderEffect::AddConstantBuffer(const std::string& Name, TDX11ConstantBufferType BufferType,
                                                          int BufferSize, int ConstantIndex) {
  if (Name.empty()) return nullptr;
  if (TDX11ConstantBuffer* existing = GetConstantBuffer(Name)) return existing;
  auto buffer = std::make_unique<TDX11ConstantBuffer>(FContext, Name);
  buffer->SetBufferType(BufferType);
  buffer->SetBufferSize(BufferSize);
  buffer->SetConstantIndex(ConstantIndex);
  if (!buffer->Initialize()) return nullptr;
  ConstantBuffers.push_back(std::move(buffer));
  ConstantBuffersDirty = true;
  return ConstantBuffers.back().get();
}

void TDX11ShaderEffect::RemoveAllConstantBuffers() {
  ConstantBuffers.clear();
  ConstantBuffersDirty = false;
}

bool TDX11ShaderEffect::UpdateBindAllBuffers() {
  if (ConstantBuffersDirty) SortBuffers();
  for (const auto& b : ConstantBuffers) {
    if (!b->Initialized()) continue;
    if (!b->Update() || !b->Bind()) return false;
  }
  return true;
}

bool TDX11ShaderEffect::Initialize() {
  if (FInitialized || !FContext || !FContext->Device() || VertexLayoutDesc.empty() || BinaryVS.empty() ||
      BinaryPS.empty())
    return false;
  ID3D11Device* device = FContext->Device();
  TFloatExceptionMask mask;
  if (FAILED(device->CreateVertexShader(BinaryVS.data(), BinaryVS.size(), nullptr, FVertexShader.ReleaseAndGetAddressOf())) ||
      FAILED(device->CreateInputLayout(VertexLayoutDesc.data(), static_cast<UINT>(VertexLayoutDesc.size()),
                                       BinaryVS.data(), BinaryVS.size(), FInputLayout.ReleaseAndGetAddressOf())) ||
      FAILED(device->CreatePixelShader(BinaryPS.data(), BinaryPS.size(), nullptr, FPixelShader.ReleaseAndGetAddressOf()))) {
    FPixelShader = nullptr;
    FInputLayout = nullptr;
    FVertexShader = nullptr;
    return false;
  }
  FInitialized = true;
  return true;
}

void TDX11ShaderEffect::Finalize() {
  TFloatExceptionMask mask;
  FPixelShader = nullptr;
  FInputLayout = nullptr;
  FVertexShader = nullptr;
  FInitialized = false;
}

bool TDX11ShaderEffect::Activate() {
  TFloatExceptionMask mask;
  return ActivateMasked();
}

bool TDX11ShaderEffect::ActivateMasked() {
  if (!FInitialized || !FContext->Context()) return false;
  ID3D11DeviceContext* c = FContext->Context();
  c->IASetInputLayout(FInputLayout.Get());
  c->VSSetShader(FVertexShader.Get(), nullptr, 0);
  c->PSSetShader(FPixelShader.Get(), nullptr, 0);
  return true;
}

void TDX11ShaderEffect::Deactivate() {
  TFloatExceptionMask mask;
  DeactivateMasked();
}

void TDX11ShaderEffect::DeactivateMasked() {
  if (!FContext->Context()) return;
  ID3D11DeviceContext* c = FContext->Context();
  c->PSSetShader(nullptr, nullptr, 0);
  c->VSSetShader(nullptr, nullptr, 0);
  c->IASetInputLayout(nullptr);
}

}  // namespace nuvek
