#pragma once
// The floating user-centre button belongs to a module above the SDK's screens, so they find
// it by class name: the first subview of the key window whose class name is exactly
// "DMNHelperBtn". No key window or no such subview: nothing changes.

namespace HelperButtonVisibility {

void setHidden(bool hidden);

} // namespace HelperButtonVisibility
