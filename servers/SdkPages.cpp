#include "servers/SdkPages.h"

namespace servers {

void SdkPages::install(SdkServer&) {}

} // namespace servers
