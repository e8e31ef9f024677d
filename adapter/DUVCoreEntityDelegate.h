#pragma once
// What the channel adapter reports to the game host. Six methods, each taking one value. The
// adapter calls each only after asking whether the delegate implements it (OptionalMethods.h),
// and skips it silently when it does not or when the weakly held delegate is gone; always on the
// main thread.
//
//   tbjh_LightGetChannelLoginCallBack  the data object of the /login/index reply (super_user_id,
//                                      token), or nothing when the reply has no data or could not
//                                      be decoded; after every reply, whatever its code
//   getUpdateRoleCallBack              the whole /role/index reply, or nothing when it could not
//                                      be decoded; after every reply, before the SDK role report
//   getPaySuccessCallBack              {"message", "order_id", "cpOrder"}: the payment centre's
//                                      success text ("" when it gave none), the aggregation order
//                                      id, the game's game_order_sn
//   getPayFailCallBack                 the same three for a failed payment
//   logOutCallBack                     "success": after tbjh_logout, and when the SDK reports a
//                                      sign-out in its user centre
//   canEnterListenCallBack             "1" (may enter) or "0", after a /login/enter reply or its
//                                      transport failure

#include "platform/foundation/Value.h"
#include "platform/ui/OptionalMethods.h"

#include <optional>
#include <string>

class DUVCoreEntityDelegate : public platform::OptionalMethods {
public:
    virtual void tbjh_LightGetChannelLoginCallBack(const std::optional<platform::Value>& /*data*/) {
        notImplemented();
    }
    virtual void getUpdateRoleCallBack(const std::optional<platform::Value>& /*reply*/) { notImplemented(); }
    virtual void getPaySuccessCallBack(const platform::Dictionary& /*result*/) { notImplemented(); }
    virtual void getPayFailCallBack(const platform::Dictionary& /*result*/) { notImplemented(); }
    virtual void logOutCallBack(const std::string& /*result*/) { notImplemented(); }
    virtual void canEnterListenCallBack(const std::string& /*canEnter*/) { notImplemented(); }
};
