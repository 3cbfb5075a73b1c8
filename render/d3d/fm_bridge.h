#pragma once

// The tie between the host toolkit (Qt) and the renderer. The bridge owns the image format
// manager every device it provides loads and saves through, and is that manager's handler
// for every extension Qt's codecs know, decoding and encoding through Qt; it picks the
// provider of the Direct3D flavour the host renders with and reports the screen scale.
// Create it before the provider and destroy it after.

#include <QByteArray>
#include <QImage>
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/d3d/renderer_backend.h"
#include "render/device.h"
#include "render/image_format.h"
#include "render/pixel_format.h"

namespace nuvek {

namespace detail {
// Holds the bridge's manager so it exists before the handler base registers with it and
// is destroyed after the handler base unregisters.
struct TOwnedFormatManager {
  std::unique_ptr<TImageFormatManager> FOwnedManager = std::make_unique<TImageFormatManager>();
};
}  // namespace detail

class TFMBridge : private detail::TOwnedFormatManager, public TCustomImageFormatHandler {
 public:
  // Pictures larger than this many pixels on a side are refused before decoding.
  static constexpr int MaxImageSide = 16384;
  // Upper bound of the memory one decoded picture may take, in megabytes.
  static constexpr int AllocationLimitMB = 256;
  // A picture may also not decode to more than this many bytes per input byte (beyond a
  // small allowance): no codec Qt ships expands further, so a tiny file claiming a huge
  // size is refused before anything is allocated.
  static constexpr std::int64_t MaxExpansion = 3000;
  static constexpr std::int64_t ExpansionAllowance = 16 << 20;

  using TScreenQuery = std::function<float()>;

  // Provides devices of Backend (the host's declared flavour by default).
  explicit TFMBridge(TRendererBackend ABackend = HostRendererBackend());
  ~TFMBridge() override;

  TImageFormatManager* GetManager() const override { return FOwnedManager.get(); }
  TRendererBackend Backend() const { return FBackend; }

  // A new provider of the bridge's backend over the bridge's manager; null when that
  // backend is not built in. The caller owns it and frees it before the bridge.
  std::unique_ptr<TGraphicsDeviceProvider> CreateProvider() const;

  // Qt's device pixel ratio of the primary screen, asked once and kept; 1.0 without a
  // screen.
  float ScreenScale();
  // Replaces the question put to Qt (tests); the kept answer is forgotten.
  void SetScreenQuery(TScreenQuery Query);

  // Decodes into DestSurface with the renderer format matching the decoded Qt format (a
  // top-down row copy); pictures Qt delivers in other layouts (palettes, for one) are
  // converted to straight A8R8G8B8 first. False for undecodable, truncated or oversized
  // input; DestSurface may then have been resized.
  bool LoadFromStream(void* Context, const std::string& Extension, std::istream* Stream, TPixelSurface* DestSurface,
                      TAlphaFormatRequest AlphaFormatRequest) override;
  // Encodes from A8R8G8B8 rows (other formats are converted first) in the format named by
  // Extension, with or without its dot.
  bool SaveToStream(void* Context, const std::string& Extension, std::ostream* Stream, TPixelSurface* SourceSurface,
                    const void* Quality) override;

  // The codec list as one text: "*.bmp;*.png;..." for Qt format names "bmp", "png", ...
  static std::string CodecListText(const QList<QByteArray>& Formats);
  // The extensions of a codec list text, each with a leading "." (empty pieces dropped).
  static std::vector<std::string> SplitCodecList(const std::string& Text);
  // The renderer format of a Qt image format; Unknown when there is no row for it. Qt's
  // premultiplied layouts map to the row of the same bits (the surface is then marked
  // premultiplied).
  static TPixelFormat PixelFormatOf(QImage::Format Format);

 protected:
  void RegisterExtensions() override;

 private:
  TRendererBackend FBackend;
  float FScreenScale = 0;
  TScreenQuery FScreenQuery;
};

}  // namespace nuvek
