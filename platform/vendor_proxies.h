#pragma once
// Functions with the makers' signatures that carry each call to the library's host: what a
// driver's table of functions holds in place of the library's own exports.

#include <QtGlobal>

namespace vqs {

class VendorHost;

// The function that carries call `call` (an id of platform/vendor_calls.h) to `host`; null when
// every copy of that call is bound to other hosts already.
QFunctionPointer bindVendorProxy(VendorHost& host, int call);

}  // namespace vqs
