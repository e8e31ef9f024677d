#pragma once
// Makes the account screens' classes known to the class registry, so that the storyboard
// "PVUserShow" and the account nibs can name them. The program calls registerClasses() once at
// start-up, before any account scene loads (it registers the SDK widgets too); calling it again
// registers the same again.
//
// Each screen's source file defines its own registration function below; registerClasses()
// calls them all.

namespace SdkAccountClasses {

void registerClasses();

// Sign-in host and panel.
void registerPVAlterLoginVC();
void registerPVLoginView();

// Real-name panel, sub-account chooser and its row, notice page, the two web pages.
void registerDMNRealNameView();
void registerDMNSubNameVC();
void registerDMNSubNameCell();
void registerPVNoticeVC();
void registerPVShowHTMLVC();
void registerPVForgetPasswordVC();

} // namespace SdkAccountClasses
