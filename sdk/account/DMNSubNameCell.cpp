/*
 * Copies an entry's nickname into the nib's label, so a later change to the entry shows only after
 * another setModel.
 */
#include "sdk/account/DMNSubNameCell.h"

#include "platform/scene/ClassRegistry.h"
#include "sdk/account/SdkAccountClasses.h"

void DMNSubNameCell::setModel(const std::shared_ptr<DMNSubNameModel>& model) {
    // A null entry or a missing nickname writes "", so a reused cell loses its old name.
    if (auto label = nickNameL())
        label->setText(model ? model->nickname().value_or("") : "");
}

void DMNSubNameCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
}

void DMNSubNameCell::registerClass() {
    platform::ClassRegistry::shared()
        .add<DMNSubNameCell>("DMNSubNameCell", "TableViewCell")
        .outlet("nickNameL", &DMNSubNameCell::nickNameL_);
}

void SdkAccountClasses::registerDMNSubNameCell() {
    DMNSubNameCell::registerClass();
}
