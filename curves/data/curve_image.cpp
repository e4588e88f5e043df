/*
 * Builds the byte images of a curve and wraps them in the export's text block. The info image
 * follows the field table and the data image the setpoints; both append integers through the same
 * helper, and HexLines then turns either image into text.
 */
#include "curves/data/curve_image.h"

#include <cstdint>

#include "curves/data/curve.h"
#include "curves/data/curve_info_fields.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
// The value's low width bytes, little endian; past 8 bytes the sign goes on.
void AppendLowBytes(std::string& image, int64_t value, int32_t width) {
  for (int32_t byte = 0; byte < width; ++byte) {
    // A shift by 64 or more bits is undefined, hence the separate case. With width 2, 0x1234 gives
    // 34 12 and -2 gives FE FF.
    const int64_t shifted = byte < 8 ? value >> (8 * byte) : (value < 0 ? -1 : 0);
    image += static_cast<char>(shifted & 0xFF);
  }
}
}  // namespace

std::string InfoImage(const TCurve& curve) {
  const TSLDictionary& info = curve.InfoRecord();
  std::string image;
  for (const TCurveInfoField& field : kCurveInfoFields) {
    if (field.IsText) {
      std::string text = info.GetString(field.Key).substr(0, field.Width);
      // The padding keeps the fields after the name at fixed offsets.
      text.resize(static_cast<size_t>(field.Width), '\0');
      image += text;
    } else {
      AppendLowBytes(image, info.GetInteger(field.Key), field.Width);
    }
  }
  return image;
}

std::string DataImage(const TCurve& curve) {
  std::string image;
  for (int32_t index = 0; index < curve.GetNoOfSetPoints(); ++index) {
    AppendLowBytes(image, curve.GetRawData(index), curve.GetDataTypeSize());
  }
  return image;
}

std::string HexLines(const std::string& bytes) {
  std::string lines;
  size_t start = 0;
  do {
    std::string line;
    // The test reads offset before lowering it, so the body sees 3, 2, 1, 0 although size_t cannot
    // go negative. Bytes 01 to 05 give "04030201h" and "00000005h".
    for (size_t offset = 4; offset-- > 0;) {
      const size_t at = start + offset;
      line += at < bytes.size() ? Format("%.2X", unsigned{static_cast<uint8_t>(bytes[at])}) : "00";
    }
    lines += line + "h\r\n";
    start += 4;
  } while (start < bytes.size());
  return lines;
}

std::string CurveTextBlock(const TCurve& curve) {
  // This counts image bytes without the zeros HexLines fills in: three setpoints of 2 bytes give
  // 6, though two lines show 8.
  const int64_t data_size = int64_t{curve.GetNoOfSetPoints()} * curve.GetDataTypeSize();
  return "\r\n@StartObject,Curve\r\n@CurveName," + curve.GetCurveName() +
         Format("\r\n@CurveID,%lld\r\n@InfoBlockByteSize,%lld\r\n@DataBlockByteSize,%lld\r\n",
                static_cast<long long>(curve.GetID()),
                static_cast<long long>(curve.GetDataOffset()), static_cast<long long>(data_size)) +
         "@StartInfo\r\n@Value\r\n" + HexLines(InfoImage(curve)) + "@EndInfo\r\n" +
         "@StartData\r\n@Value\r\n" + HexLines(DataImage(curve)) + "@EndData\r\n" +
         "@EndObject\r\n";
}

}  // namespace tav
