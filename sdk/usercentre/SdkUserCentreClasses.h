#pragma once
// Makes the user centre's classes known to the class registry: the floating button
// "DMNHelperBtn" (base "Button"; made from code with DMNHelperBtn::loadHelperBtn, which is how
// the sign-in host makes it), the menu "PVHelperVC" and the page "PVUserHtmlVC" (base "PVBaseVC")
// that the storyboard "PVUserShow" names. The SDK widgets are registered first. The program
// calls registerClasses() once at start-up; calling it again registers the same again, and a
// class registered earlier under one of these names is replaced.
//
// Each class's source file defines its own registration function below.

namespace SdkUserCentreClasses {

void registerClasses();

void registerDMNHelperBtn();
void registerPVHelperVC();
void registerPVUserHtmlVC();

} // namespace SdkUserCentreClasses
