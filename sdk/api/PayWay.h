#pragma once
// A pay-ways reply of the older form: a status and message, and one inner record per element of
// the reply's "data" array.

#include "sdk/api/PVBaseResponse.h"

#include <vector>

class PayWay : public PVBaseResponse {
public:
    using List = std::vector<std::shared_ptr<PayWay>>;

    std::string_view className() const override { return "PayWay"; }

    static std::shared_ptr<PayWay> responseWithDic(const platform::Value* dic);

    // In reply order; empty when "data" is missing or not an array.
    const List& data() const { return data_; }
    void setData(List data) { data_ = std::move(data); }

private:
    List data_;
};
