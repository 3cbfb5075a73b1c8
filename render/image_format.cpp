#include "render/image_format.h"

#include <algorithm>
#include <fstream>

#include "render/pixel_surface.h"
#include "base/ascii.h"

namespace nuvek {

std::string ExtractFileExtension(const std::string& FileName) {
  const std::size_t Slash = FileName.find_last_of('/');
  const std::size_t NameStart = Slash == std::string::npos ? 0 : Slash + 1;
  const std::size_t Dot = FileName.rfind('.');
  if (Dot == std::string::npos || Dot < NameStart) return {};
  return FileName.substr(Dot);
}

// ---------------------------------------------------------------------------------------
// TImageFormatManager
// ---------------------------------------------------------------------------------------

TImageFormatManager::~TImageFormatManager() {
  for (THandlerRegistry& Entry : FEntries)
    if (Entry.Handler && Entry.Handler->FManager == this) Entry.Handler->FManager = nullptr;
}

int TImageFormatManager::IndexOfHandler(const TCustomImageFormatHandler* Handler) const {
  for (int I = static_cast<int>(FEntries.size()) - 1; I >= 0; --I)
    if (FEntries[I].Handler == Handler) return I;
  return -1;
}

int TImageFormatManager::RegisterHandler(TCustomImageFormatHandler* Handler) {
  const int Existing = IndexOfHandler(Handler);
  if (Existing >= 0) return Existing;
  FEntries.push_back(THandlerRegistry{Handler, {}, false});
  return static_cast<int>(FEntries.size()) - 1;
}

void TImageFormatManager::UnregisterHandler(const TCustomImageFormatHandler* Handler) {
  const int Index = IndexOfHandler(Handler);
  if (Index >= 0) FEntries.erase(FEntries.begin() + Index);
}

bool TImageFormatManager::RegisterExtension(const std::string& Extension, TCustomImageFormatHandler* Handler,
                                            void* Context) {
  if (!Handler) return false;
  int Index = Handler->FManager == this ? Handler->FHandlerIndexTemp : -1;
  if (Index < 0 || Index >= static_cast<int>(FEntries.size()) || FEntries[Index].Handler != Handler)
    Index = IndexOfHandler(Handler);
  if (Index < 0) return false;
  FEntries[Index].Extensions.push_back(THandlerExtension{Extension, Context});
  FEntries[Index].ExtensionsDirty = true;
  return true;
}

int TImageFormatManager::FindExtension(THandlerRegistry& Entry, const std::string& Extension) {
  auto& List = Entry.Extensions;
  if (Entry.ExtensionsDirty) {
    std::sort(List.begin(), List.end(), [](const THandlerExtension& A, const THandlerExtension& B) {
      return CompareTextNoCase(A.Extension, B.Extension) < 0;
    });
    Entry.ExtensionsDirty = false;
  }
  auto It = std::lower_bound(List.begin(), List.end(), Extension, [](const THandlerExtension& A, const std::string& E) {
    return CompareTextNoCase(A.Extension, E) < 0;
  });
  if (It == List.end() || CompareTextNoCase(It->Extension, Extension) != 0) return -1;
  return static_cast<int>(It - List.begin());
}

TImageFormatManager::TLookup TImageFormatManager::Lookup(const std::string& Extension) {
  for (int I = static_cast<int>(FEntries.size()) - 1; I >= 0; --I) {
    const int E = FindExtension(FEntries[I], Extension);
    if (E >= 0) return TLookup{I, E};
  }
  return TLookup{};
}

bool TImageFormatManager::UnregisterExtension(const std::string& Extension, const TCustomImageFormatHandler* Handler) {
  TLookup Found;
  if (Handler) {
    Found.Handler = IndexOfHandler(Handler);
    if (Found.Handler < 0) return false;
    Found.Extension = FindExtension(FEntries[Found.Handler], Extension);
  } else {
    Found = Lookup(Extension);
  }
  if (Found.Handler < 0 || Found.Extension < 0) return false;
  auto& List = FEntries[Found.Handler].Extensions;
  List.erase(List.begin() + Found.Extension);
  return true;
}

TCustomImageFormatHandler* TImageFormatManager::FindHandler(const std::string& Extension) {
  const TLookup Found = Lookup(Extension);
  return Found.Handler >= 0 ? FEntries[Found.Handler].Handler : nullptr;
}

bool TImageFormatManager::LoadFromStream(const std::string& Extension, std::istream* Stream,
                                         TPixelSurface* DestSurface, TAlphaFormatRequest AlphaFormatRequest) {
  if (!Stream || !DestSurface) return false;
  const TLookup Found = Lookup(Extension);
  if (Found.Handler < 0) return false;
  const THandlerRegistry& Entry = FEntries[Found.Handler];
  try {
    return Entry.Handler->LoadFromStream(Entry.Extensions[Found.Extension].Context, Extension, Stream, DestSurface,
                                         AlphaFormatRequest);
  } catch (...) {
    return false;
  }
}

bool TImageFormatManager::SaveToStream(const std::string& Extension, std::ostream* Stream,
                                       TPixelSurface* SourceSurface, const void* Quality) {
  if (!Stream || !SourceSurface) return false;
  const TLookup Found = Lookup(Extension);
  if (Found.Handler < 0) return false;
  const THandlerRegistry& Entry = FEntries[Found.Handler];
  try {
    return Entry.Handler->SaveToStream(Entry.Extensions[Found.Extension].Context, Extension, Stream, SourceSurface,
                                       Quality);
  } catch (...) {
    return false;
  }
}

bool TImageFormatManager::LoadFromFile(const std::string& FileName, TPixelSurface* DestSurface,
                                       TAlphaFormatRequest AlphaFormatRequest) {
  try {
    std::ifstream Stream(FileName, std::ios::binary);
    if (!Stream.is_open()) return false;
    return LoadFromStream(ExtractFileExtension(FileName), &Stream, DestSurface, AlphaFormatRequest);
  } catch (...) {
    return false;
  }
}

bool TImageFormatManager::SaveToFile(const std::string& FileName, TPixelSurface* SourceSurface, const void* Quality) {
  try {
    std::ofstream Stream(FileName, std::ios::binary | std::ios::trunc);
    if (!Stream.is_open()) return false;
    const bool Result = SaveToStream(ExtractFileExtension(FileName), &Stream, SourceSurface, Quality);
    Stream.close();
    return Result && !Stream.fail();
  } catch (...) {
    return false;
  }
}

bool TImageFormatManager::LoadFromAsset(const std::string& AssetName, TPixelSurface* DestSurface,
                                        TAlphaFormatRequest AlphaFormatRequest) {
  try {
    TAssetStream Stream(AssetName);
    return LoadFromStream(ExtractFileExtension(AssetName), &Stream, DestSurface, AlphaFormatRequest);
  } catch (...) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// TCustomImageFormatHandler
// ---------------------------------------------------------------------------------------

TCustomImageFormatHandler::TCustomImageFormatHandler(TImageFormatManager* AManager) : FManager(AManager) {}

TCustomImageFormatHandler::~TCustomImageFormatHandler() {
  if (FManager) FManager->UnregisterHandler(this);
}

void TCustomImageFormatHandler::Register() {
  if (!FManager) return;
  FHandlerIndexTemp = FManager->RegisterHandler(this);
  struct TResetIndex {
    int& Index;
    ~TResetIndex() { Index = -1; }
  } Reset{FHandlerIndexTemp};
  RegisterExtensions();
}

bool TCustomImageFormatHandler::RegisterExtension(const std::string& Extension, void* Context) {
  TImageFormatManager* M = GetManager();
  return M && M->RegisterExtension(Extension, this, Context);
}

}  // namespace nuvek
