/*
 * Describes a Linux port, with a default LinuxRoots made for each call.
 */
#include "platform/PortDetails.h"
#include "platform/posix/LinuxPortDetails.h"

namespace platform {

PortDetails DescribeSystemPort(const std::string& item) { return DescribeLinuxPort(item, LinuxRoots{}); }

}  // namespace platform
