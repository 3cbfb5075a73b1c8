#pragma once

// The small part of COM the software Direct3D layers need: result codes, interface
// identifiers, an intrusive reference count and a holder that releases what it holds.

#include <atomic>
#include <cstdint>
#include <utility>

namespace nuvek {

using HRESULT = std::int32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using BOOL = int;
using FLOAT = float;
using LONG = std::int32_t;
using SIZE_T = std::size_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
inline constexpr HRESULT DXGI_ERROR_WAS_STILL_DRAWING = static_cast<HRESULT>(0x887A000Au);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Interfaces are told apart by a number instead of a GUID; the layer's own objects are
// the only implementers.
enum class IID : std::uint32_t {
  IUnknown = 1,
  IDXGIObject,
  IDXGIFactory1,
  IDXGIAdapter1,
  IDXGIDevice1,
  ID3D11Device,
  ID3D11Device1,
  ID3D11DeviceContext,
  IDirect3D9,
  IDirect3D9Ex,
  IDirect3DDevice9,
  IDirect3DDevice9Ex,
};

// Base of every object of the layer. Objects are created with a count of 1 and delete
// themselves when the last reference is released.
class IUnknown {
 public:
  IUnknown() = default;
  IUnknown(const IUnknown&) = delete;
  IUnknown& operator=(const IUnknown&) = delete;

  ULONG AddRef() { return ++FRefCount; }
  ULONG Release() {
    const ULONG count = --FRefCount;
    if (count == 0) delete this;
    return count;
  }
  // The references held now: an owner holding one can tell whether anyone else still does.
  ULONG References() const { return FRefCount.load(std::memory_order_acquire); }
  // Answers IUnknown itself; objects with further interfaces override this.
  virtual HRESULT QueryInterface(IID riid, void** ppvObject);

 protected:
  virtual ~IUnknown() = default;

 private:
  std::atomic<ULONG> FRefCount{1};
};

// Owning holder of one reference, in the manner of Microsoft::WRL::ComPtr.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(T* p) : FPtr(p) {
    if (FPtr) FPtr->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.FPtr) {}
  ComPtr(ComPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
  ~ComPtr() { Reset(); }

  // Setting the object already held keeps its one reference: state setters do that for
  // nearly every draw, and each count change is an atomic operation.
  ComPtr& operator=(const ComPtr& other) {
    if (other.FPtr != FPtr) ComPtr(other).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).Swap(*this);
    return *this;
  }
  ComPtr& operator=(T* p) {
    if (p != FPtr) ComPtr(p).Swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  bool operator==(const ComPtr& other) const { return FPtr == other.FPtr; }

  // For out-parameters: the holder must be empty, the callee stores an added reference.
  T** GetAddressOf() { return &FPtr; }
  T** ReleaseAndGetAddressOf() {
    Reset();
    return &FPtr;
  }
  // Takes over a reference the caller already owns.
  void Attach(T* p) {
    Reset();
    FPtr = p;
  }
  T* Detach() { return std::exchange(FPtr, nullptr); }
  void Reset() {
    if (T* p = std::exchange(FPtr, nullptr)) p->Release();
  }
  void Swap(ComPtr& other) noexcept { std::swap(FPtr, other.FPtr); }

 private:
  T* FPtr = nullptr;
};

// Stores an added reference to p in *pp (p may be null).
template <class T>
void AssignOut(T** pp, T* p) {
  if (p) p->AddRef();
  *pp = p;
}

}  // namespace nuvek
