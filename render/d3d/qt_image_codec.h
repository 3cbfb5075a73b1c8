#pragma once

// The renderer's image codec: an image format handler that decodes and encodes through Qt's
// image readers and writers. It registers every extension Qt can read (".png", ".bmp", ...).

#include <QByteArray>
#include <QImage>
#include <QList>

#include <cstdint>

#include "render/image_format.h"
#include "render/pixel_format.h"

namespace nuvek {

class TQtImageCodec : public TCustomImageFormatHandler {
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

  // Registers with AManager (not owned; it must outlive the codec).
  explicit TQtImageCodec(TImageFormatManager* AManager);

  // Decodes into DestSurface with the renderer format matching the decoded Qt format (a
  // top-down row copy); pictures Qt delivers in other layouts are converted to A8R8G8B8
  // first. The pixels keep straight alpha. False for undecodable, truncated or oversized
  // input; DestSurface may then have been resized.
  bool LoadFromStream(void* Context, const std::string& Extension, std::istream* Stream, TPixelSurface* DestSurface,
                      TAlphaFormatRequest AlphaFormatRequest) override;
  // Encodes from A8R8G8B8 rows (other formats are converted first) in the format named by
  // Extension, with or without its dot.
  bool SaveToStream(void* Context, const std::string& Extension, std::ostream* Stream, TPixelSurface* SourceSurface,
                    const void* Quality) override;

  // The extensions for a list of Qt format names, each with a leading ".".
  static std::vector<std::string> ExtensionsFromFormats(const QList<QByteArray>& Formats);
  // The renderer format of a Qt image format; Unknown when there is no exact equivalent.
  static TPixelFormat PixelFormatOf(QImage::Format Format);

 protected:
  void RegisterExtensions() override;
};

}  // namespace nuvek
