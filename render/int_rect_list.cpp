#include "render/int_rect_list.h"

#include <algorithm>

namespace nuvek {

void TIntRectList::Request(int Needed) {
  if (Needed <= FCapacity) return;
  int NewCapacity = FCapacity + FCapacity / 4 + 8;
  if (NewCapacity < Needed) NewCapacity = Needed + Needed / 4 + 8;
  NewCapacity = (NewCapacity + 15) / 16 * 16;
  auto NewData = std::make_unique<TItem[]>(NewCapacity);
  std::copy(FData.get(), FData.get() + FCount, NewData.get());
  FData = std::move(NewData);
  FCapacity = NewCapacity;
}

int TIntRectList::Add(const TIntRect& Rect, void* Data) {
  Request(FCount + 1);
  FData[FCount] = TItem{Rect, Data};
  return FCount++;
}

int TIntRectList::Add(int Left, int Top, int Width, int Height, void* Data) {
  return Add(IntRect(Left, Top, Width, Height), Data);
}

void TIntRectList::Remove(int Index) {
  if (Index < 0 || Index >= FCount) return;
  std::copy(FData.get() + Index + 1, FData.get() + FCount, FData.get() + Index);
  --FCount;
}

int TIntRectList::IndexOf(const TIntRect& Rect) const {
  for (int I = 0; I < FCount; ++I)
    if (FData[I].Rect == Rect) return I;
  return -1;
}

int TIntRectList::IndexOfData(const void* Data) const {
  for (int I = 0; I < FCount; ++I)
    if (FData[I].Data == Data) return I;
  return -1;
}

void TIntRectList::CopyFrom(const TIntRectList& Source) {
  if (&Source == this) return;
  FCount = 0;
  AddFrom(Source);
}

void TIntRectList::AddFrom(const TIntRectList& Source) {
  const int Added = Source.FCount;  // Source may be this list
  Request(FCount + Added);
  std::copy(Source.FData.get(), Source.FData.get() + Added, FData.get() + FCount);
  FCount += Added;
}

TIntRectList::TItem* TIntRectList::GetItem(int Index) {
  return Index >= 0 && Index < FCount ? &FData[Index] : nullptr;
}

const TIntRectList::TItem* TIntRectList::GetItem(int Index) const {
  return Index >= 0 && Index < FCount ? &FData[Index] : nullptr;
}

}  // namespace nuvek
