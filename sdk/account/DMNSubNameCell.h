#pragma once
// One row of the sub-account chooser: the sub-account's nickname. Its look is the nib
// "DMNSubNameCell" of the SDK resource bundle. The cell keeps no reference to the entry it shows.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "sdk/api/DMNSubNameModel.h"

#include <memory>

class DMNSubNameCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DMNSubNameCell";

    std::string_view className() const override { return "DMNSubNameCell"; }

    std::shared_ptr<platform::Label> nickNameL() const { return nickNameL_.lock(); }
    // Always empty: setModel only shows the entry's nickname.
    const std::shared_ptr<DMNSubNameModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<DMNSubNameModel>& model);

    void awakeFromNib() override;

    static void registerClass();

private:
    std::weak_ptr<platform::Label> nickNameL_;
    std::shared_ptr<DMNSubNameModel> model_;
};
