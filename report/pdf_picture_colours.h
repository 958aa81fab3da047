#pragma once
// A PDF's RGB pictures rewritten with an indexed colour space (a palette of their colours and
// one index per pixel), unfiltered and lossless, so an uncompressed PDF of line charts stays
// small. A picture with more colours than a palette holds, or whose samples an index would
// change the meaning of, stays as it is.

#include <qpdf/QPDF.hh>

namespace vqs {

// The number of pictures rewritten.
int indexPdfPictures(QPDF& pdf);

}  // namespace vqs
