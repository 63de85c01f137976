#include "platform/PortDetails.h"

namespace platform {

// Windows names a COM port by its number alone and tells whether it may be opened only by
// opening it, which listing the ports must not do: the details stay unknown.
PortDetails DescribeSystemPort(const std::string&) { return {}; }

}  // namespace platform
