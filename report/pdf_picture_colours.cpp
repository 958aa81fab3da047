#include "report/pdf_picture_colours.h"

#include "report/picture_palette.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
#include <memory>
#include <optional>
#include <string_view>

namespace vqs {
namespace {

int positiveInt(QPDFObjectHandle dict, const char* key) {
    QPDFObjectHandle value = dict.getKey(key);
    if (!value.isInteger()) return 0;
    const long long n = value.getIntValue();
    return n > 0 && n <= 1 << 20 ? static_cast<int>(n) : 0;
}

// An opaque or soft-masked 8-bit RGB picture. A decode array, a colour-key mask and a soft
// mask's matte colour are given per RGB component, so an index in their place would change
// what they mean; such pictures are left alone.
bool isPlainRgbPicture(QPDFObjectHandle stream) {
    QPDFObjectHandle dict = stream.getDict();
    if (!dict.getKey("/Subtype").isNameAndEquals("/Image")) return false;
    if (!dict.getKey("/ColorSpace").isNameAndEquals("/DeviceRGB")) return false;
    QPDFObjectHandle bits = dict.getKey("/BitsPerComponent");
    if (!bits.isInteger() || bits.getIntValue() != 8) return false;
    if (dict.hasKey("/Decode") || dict.getKey("/Mask").isArray()) return false;
    QPDFObjectHandle softMask = dict.getKey("/SMask");
    if (softMask.isStream() && softMask.getDict().hasKey("/Matte")) return false;
    return positiveInt(dict, "/Width") > 0 && positiveInt(dict, "/Height") > 0;
}

std::shared_ptr<Buffer> decodedSamples(QPDFObjectHandle stream) {
    try {
        return stream.getStreamData(qpdf_dl_generalized);
    } catch (const std::exception&) {
        return nullptr;  // a filter the library cannot undo: the picture stays as it is
    }
}

bool indexPicture(QPDFObjectHandle stream) {
    const std::shared_ptr<Buffer> samples = decodedSamples(stream);
    if (!samples) return false;
    QPDFObjectHandle dict = stream.getDict();
    const std::string_view rgb(reinterpret_cast<const char*>(samples->getBuffer()),
                               samples->getSize());
    const std::optional<PalettePicture> indexed =
        paletteFromRgb(rgb, positiveInt(dict, "/Width"), positiveInt(dict, "/Height"));
    if (!indexed) return false;
    // A soft mask is a picture of its own with its own samples, valid beside either colour space.
    stream.replaceStreamData(indexed->indices, QPDFObjectHandle::newNull(),
                             QPDFObjectHandle::newNull());
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newArray({
                                       QPDFObjectHandle::newName("/Indexed"),
                                       QPDFObjectHandle::newName("/DeviceRGB"),
                                       QPDFObjectHandle::newInteger(indexed->colours() - 1),
                                       QPDFObjectHandle::newString(indexed->palette),
                                   }));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(indexed->bitsPerIndex));
    return true;
}

}  // namespace

int indexPdfPictures(QPDF& pdf) {
    int rewritten = 0;
    // Every object, not only what pages list directly: a picture may sit inside a form.
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (object.isStream() && isPlainRgbPicture(object) && indexPicture(object)) ++rewritten;
    }
    return rewritten;
}

}  // namespace vqs
