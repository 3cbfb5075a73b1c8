#pragma once

// The image format registry: file extensions (with their leading dot, letter case ignored)
// map to handlers that decode streams into pixel surfaces and encode surfaces into
// streams. The renderer has no decoder of its own. Nothing here throws: a missing handler,
// a null argument, an unreadable file or a decoding error all give false.

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "render/geometry.h"

namespace nuvek {

class TCustomImageFormatHandler;
class TPixelSurface;

class TCustomImageFormatManager {
 public:
  virtual ~TCustomImageFormatManager() = default;

  virtual bool LoadFromStream(const std::string& Extension, std::istream* Stream, TPixelSurface* DestSurface,
                              TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare) = 0;
  // Quality is handed to the handler as it stands (format-specific, may be null).
  virtual bool SaveToStream(const std::string& Extension, std::ostream* Stream, TPixelSurface* SourceSurface,
                            const void* Quality = nullptr) = 0;
  virtual bool LoadFromFile(const std::string& FileName, TPixelSurface* DestSurface,
                            TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare) = 0;
  virtual bool SaveToFile(const std::string& FileName, TPixelSurface* SourceSurface,
                          const void* Quality = nullptr) = 0;
  virtual bool LoadFromAsset(const std::string& AssetName, TPixelSurface* DestSurface,
                             TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare) = 0;
};

class TImageFormatManager : public TCustomImageFormatManager {
 public:
  struct THandlerExtension {
    std::string Extension;
    void* Context = nullptr;
  };
  struct THandlerRegistry {
    TCustomImageFormatHandler* Handler = nullptr;  // not owned
    std::vector<THandlerExtension> Extensions;
    bool ExtensionsDirty = false;
  };

  TImageFormatManager() = default;
  // Handlers still registered are detached, so destroying them afterwards is safe.
  ~TImageFormatManager() override;
  TImageFormatManager(const TImageFormatManager&) = delete;
  TImageFormatManager& operator=(const TImageFormatManager&) = delete;

  // -1 when absent.
  int IndexOfHandler(const TCustomImageFormatHandler* Handler) const;
  // Appends an entry, or keeps the existing one; returns its index.
  int RegisterHandler(TCustomImageFormatHandler* Handler);
  // Drops the handler and all its extensions.
  void UnregisterHandler(const TCustomImageFormatHandler* Handler);
  void Clear() { FEntries.clear(); }

  // False when Handler is null or not registered. The same extension may be registered
  // several times; a handler registered later wins the lookup.
  bool RegisterExtension(const std::string& Extension, TCustomImageFormatHandler* Handler,
                         void* Context = nullptr);
  // With a null Handler: removes the registration a lookup would find.
  bool UnregisterExtension(const std::string& Extension, const TCustomImageFormatHandler* Handler = nullptr);

  // The handler that decodes Extension, or null.
  TCustomImageFormatHandler* FindHandler(const std::string& Extension);

  bool LoadFromStream(const std::string& Extension, std::istream* Stream, TPixelSurface* DestSurface,
                      TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare) override;
  bool SaveToStream(const std::string& Extension, std::ostream* Stream, TPixelSurface* SourceSurface,
                    const void* Quality = nullptr) override;
  bool LoadFromFile(const std::string& FileName, TPixelSurface* DestSurface,
                    TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare) override;
  bool SaveToFile(const std::string& FileName, TPixelSurface* SourceSurface,
                  const void* Quality = nullptr) override;
  // Asset streams deliver no data on this platform, so this always fails.
  bool LoadFromAsset(const std::string& AssetName, TPixelSurface* DestSurface,
                     TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare) override;

  const std::vector<THandlerRegistry>& Entries() const { return FEntries; }

 private:
  struct TLookup {
    int Handler = -1;
    int Extension = -1;
  };
  // Searches the handlers from the last registered to the first.
  TLookup Lookup(const std::string& Extension);
  // Within one entry; sorts it first when dirty.
  int FindExtension(THandlerRegistry& Entry, const std::string& Extension);

  std::vector<THandlerRegistry> FEntries;
  friend class TCustomImageFormatHandler;
};

// A decoder / encoder for some file extensions.
//
// C++ cannot call a derived class's override from a base constructor, so the derived
// class calls Register() at the end of its own constructor: that registers the handler
// with the manager and runs RegisterExtensions. The destructor unregisters.
class TCustomImageFormatHandler {
 public:
  // AManager is not owned; may be null (then nothing is registered).
  explicit TCustomImageFormatHandler(TImageFormatManager* AManager);
  virtual ~TCustomImageFormatHandler();
  TCustomImageFormatHandler(const TCustomImageFormatHandler&) = delete;
  TCustomImageFormatHandler& operator=(const TCustomImageFormatHandler&) = delete;

  virtual TImageFormatManager* GetManager() const { return FManager; }
  TImageFormatManager* Manager() const { return GetManager(); }

  // Registers Extension for this handler; Context is the handler's private tag for it.
  virtual bool RegisterExtension(const std::string& Extension, void* Context = nullptr);

  virtual bool LoadFromStream(void* Context, const std::string& Extension, std::istream* Stream,
                              TPixelSurface* DestSurface, TAlphaFormatRequest AlphaFormatRequest) = 0;
  virtual bool SaveToStream(void* Context, const std::string& Extension, std::ostream* Stream,
                            TPixelSurface* SourceSurface, const void* Quality) = 0;

 protected:
  // Calls RegisterExtension for every extension the handler supports.
  virtual void RegisterExtensions() = 0;
  void Register();

 private:
  friend class TImageFormatManager;
  TImageFormatManager* FManager = nullptr;
  int FHandlerIndexTemp = -1;
};

// A named asset. On the desktop it only keeps its name and delivers no data.
class TAssetStream : public std::istream {
 public:
  explicit TAssetStream(std::string AName) : std::istream(&FBuffer), FName(std::move(AName)) {}
  const std::string& Name() const { return FName; }

 private:
  class TEmptyBuffer : public std::streambuf {} FBuffer;
  std::string FName;
};

// The text of FileName's name from its last dot, dot included; empty without a dot.
std::string ExtractFileExtension(const std::string& FileName);

}  // namespace nuvek
