#pragma once

// Shader parameters and effects: constant buffers with named variables, and an effect
// that owns a vertex shader, a pixel shader and their input layout.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "render/d3d/dx11_context.h"

namespace nuvek {

struct TDX11BufferVariable {
  std::string VariableName;
  int ByteAddress = 0;
  int SizeInBytes = 0;
};

// Variables kept sorted by name (letter case ignored), re-sorted lazily.
class TDX11BufferVariables {
 public:
  void Declare(const std::string& Name, int ByteAddress, int SizeInBytes);
  // Null when absent.
  const TDX11BufferVariable* GetVariable(const std::string& Name);
  void Clear() { Data.clear(); }

  std::vector<TDX11BufferVariable> Data;
  bool DataDirty = false;

 private:
  void Sort();
};

enum class TDX11ConstantBufferType { Unknown, Vertex, Pixel };

class TDX11ConstantBuffer {
 public:
  TDX11ConstantBuffer(TDX11DeviceContext* AContext, std::string AName);
  ~TDX11ConstantBuffer();

  // False without a device, when initialized already or for a size of 0 or less.
  bool Initialize();
  void Finalize();
  bool Update();
  bool Bind();

  bool SetInt(const std::string& VariableName, std::int32_t Value, int SubIndex = 0);
  bool SetUInt(const std::string& VariableName, std::uint32_t Value, int SubIndex = 0);
  bool SetFloat(const std::string& VariableName, float Value, int SubIndex = 0);
  bool SetPoint2(const std::string& VariableName, const float (&Value)[2], int SubIndex = 0);
  bool SetVector3(const std::string& VariableName, const float (&Value)[3], int SubIndex = 0);
  bool SetVector4(const std::string& VariableName, const float (&Value)[4], int SubIndex = 0);
  // Row-major input, stored transposed.
  bool SetMatrix4(const std::string& VariableName, const float (&Value)[16], int SubIndex = 0);

  TDX11DeviceContext* Context() const { return FContext; }
  TDX11BufferVariables& Variables() { return FVariables; }
  const std::string& Name() const { return FName; }
  bool Initialized() const { return FInitialized; }
  TDX11ConstantBufferType BufferType() const { return FBufferType; }
  void SetBufferType(TDX11ConstantBufferType Value) { FBufferType = Value; }
  int BufferSize() const { return FBufferSize; }
  void SetBufferSize(int Value) { FBufferSize = Value; }
  std::uint8_t* SystemBuffer() const { return FSystemBuffer.get(); }
  ID3D11Buffer* VideoBuffer() const { return FVideoBuffer.Get(); }
  int ConstantIndex() const { return FConstantIndex; }
  void SetConstantIndex(int Value) { FConstantIndex = Value; }

 private:
  bool SetBytes(const std::string& VariableName, const void* Value, int ElementSize, int SubIndex);

  TDX11DeviceContext* FContext;
  TDX11BufferVariables FVariables;
  std::string FName;
  bool FInitialized = false;
  TDX11ConstantBufferType FBufferType = TDX11ConstantBufferType::Unknown;
  int FBufferSize = 0;
  std::unique_ptr<std::uint8_t[]> FSystemBuffer;
  ComPtr<ID3D11Buffer> FVideoBuffer;
  int FConstantIndex = 0;
};

class TDX11ShaderEffect {
 public:
  explicit TDX11ShaderEffect(TDX11DeviceContext* AContext);
  ~TDX11ShaderEffect();

  void SetVertexLayout(const D3D11_INPUT_ELEMENT_DESC* Content, int ElementCount);
  // A null pointer or a length of 0 or less drops the stored copy.
  void SetShaderCodes(const void* AVertexShader, int VertexShaderLength, const void* APixelShader,
                      int PixelShaderLength);
  // The buffer of that name, or a new initialized one (null for an empty name or a failed
  // initialization).
  TDX11ConstantBuffer* AddConstantBuffer(const std::string& Name, TDX11ConstantBufferType BufferType,
                                         int BufferSize, int ConstantIndex);
  TDX11ConstantBuffer* GetConstantBuffer(const std::string& Name);
  void RemoveAllConstantBuffers();
  bool UpdateBindAllBuffers();

  bool Initialize();
  void Finalize();
  bool Activate();
  void Deactivate();
  // The same inside a bracket of masked floating-point exceptions that the caller holds: a
  // canvas switches programs inside its own bracket for every batch.
  bool ActivateMasked();
  void DeactivateMasked();

  TDX11DeviceContext* Context() const { return FContext; }
  bool Initialized() const { return FInitialized; }

 private:
  void SortBuffers();

  TDX11DeviceContext* FContext;
  std::vector<std::unique_ptr<TDX11ConstantBuffer>> ConstantBuffers;
  bool ConstantBuffersDirty = false;
  bool FInitialized = false;
  ComPtr<ID3D11InputLayout> FInputLayout;
  ComPtr<ID3D11VertexShader> FVertexShader;
  ComPtr<ID3D11PixelShader> FPixelShader;
  std::vector<D3D11_INPUT_ELEMENT_DESC> VertexLayoutDesc;
  std::vector<std::string> VertexLayoutNames;  // owned copies of the semantic names
  std::vector<std::uint8_t> BinaryVS;
  std::vector<std::uint8_t> BinaryPS;
};

}  // namespace nuvek
