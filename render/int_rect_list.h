#pragma once

// A growable array of (rectangle, untyped pointer) items: the canvas's clip queue and the
// regions of an atlas image.

#include <memory>

#include "render/geometry.h"

namespace nuvek {

class TIntRectList {
 public:
  struct TItem {
    TIntRect Rect = ZeroIntRect;
    void* Data = nullptr;
  };

  TIntRectList() = default;
  TIntRectList(const TIntRectList& Source) { CopyFrom(Source); }
  TIntRectList& operator=(const TIntRectList& Source) {
    if (this != &Source) CopyFrom(Source);
    return *this;
  }

  int Add(const TIntRect& Rect, void* Data = nullptr);
  int Add(int Left, int Top, int Width, int Height, void* Data = nullptr);
  // Out-of-range index: nothing.
  void Remove(int Index);
  // Keeps the storage.
  void Clear() { FCount = 0; }

  int IndexOf(const TIntRect& Rect) const;
  int IndexOfData(const void* Data) const;
  void CopyFrom(const TIntRectList& Source);
  void AddFrom(const TIntRectList& Source);

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  // Null when out of range.
  TItem* GetItem(int Index);
  const TItem* GetItem(int Index) const;
  // Null when empty.
  TItem* MemAddr() { return FCount > 0 ? FData.get() : nullptr; }

  TItem* begin() { return FData.get(); }
  TItem* end() { return FData.get() + FCount; }
  const TItem* begin() const { return FData.get(); }
  const TItem* end() const { return FData.get() + FCount; }

 private:
  void Request(int Needed);

  std::unique_ptr<TItem[]> FData;
  int FCount = 0;
  int FCapacity = 0;
};

}  // namespace nuvek
