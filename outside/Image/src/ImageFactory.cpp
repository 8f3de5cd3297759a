/*
 * Takes an image from file name to pixels: the opener fetches the bytes, their signature picks a
 * reader, and the reader fills a fresh image that replaces the caller's only on success. The
 * opener and the source of spare bytes are passed on to state that all loads share, so they must
 * be set before the loads that rely on them.
 */
#include "Image/ImageFactory.h"

#include <utility>

#include "FileOpener.h"
#include "FormatChoice.h"
#include "ImageSize.h"
#include "PngReader.h"
#include "StbReader.h"
#include "TgaReader.h"

namespace Varnoth::Image {

namespace {

bool Decode(const std::string& bytes, CImage& image, std::string& why) {
  // Without this test FormatOf would call an empty file a TGA.
  if (bytes.empty()) {
    why = "an empty file";
    return false;
  }
  EImageFormat format = FormatOf(bytes);
  switch (format) {
    case EImageFormat::Png:
      return ReadPngImage(bytes, image, why);
    case EImageFormat::Tga:
      return ReadTga(bytes, image, why);
    case EImageFormat::Dds:
      why = "no reader for DDS images";
      return false;
    // JPEG, BMP and GIF come here.
    default:
      return ReadStbImage(format, bytes, image, why);
  }
}

int Refuse(int answer, const std::string& why, std::string* reason) {
  if (reason != nullptr) *reason = why;
  return answer;
}

}  // namespace

void CImageFactory::SetFileOpener(FileOpener opener) { SetOpener(std::move(opener)); }

void CImageFactory::SetSpareBytes(SpareBytes spare) { SetSpareBytesSource(std::move(spare)); }

int CImageFactory::LoadImage(const char* file, CImage& image, bool /*convert*/, std::string* reason) {
  std::string bytes;
  std::string why;
  bool missing = false;
  // `why` already names the file here; a reader's reason gets the name in DecodeImage.
  if (!OpenWholeFile(file, bytes, why, missing)) return Refuse(missing ? kNoSuchFile : kUnreadable, why, reason);
  return DecodeImage(file, bytes, image, reason);
}

int CImageFactory::DecodeImage(const char* file, const std::string& bytes, CImage& image, std::string* reason) {
  std::string why;
  CImage decoded;
  if (!Decode(bytes, decoded, why)) return Refuse(kUnreadable, std::string(file) + ": " + why, reason);
  image = std::move(decoded);
  return kLoaded;
}

}  // namespace Varnoth::Image
