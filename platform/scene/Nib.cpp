/*
 * Keeps a nib's parsed JSON and builds a fresh set of objects from it on each instantiation. A
 * read failure gives null from load, while instantiate carries on past a broken description and
 * reports it through its builder. The order inside instantiate matters: building fills in the ids,
 * connecting looks them up, and the awake steps then run on objects whose outlets are set.
 */
#include "platform/scene/Nib.h"

#include "platform/foundation/Log.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

std::shared_ptr<Nib> Nib::load(const std::string& name, const std::string& bundlePath, SceneReport* report) {
    std::string error;
    auto document = SceneFile::read(bundlePath, name, SceneFile::kNibSuffix, error);
    if (!document) {
        const std::string line = "nib " + name + ": " + error;
        log::write(line);
        if (report)
            report->problems.push_back(line);
        return nullptr;
    }
    return std::make_shared<Nib>(name, bundlePath, std::move(*document));
}

Nib::Nib(std::string name, std::string bundlePath, Value document)
    : name_(std::move(name)), bundlePath_(std::move(bundlePath)), document_(std::move(document)) {}

std::vector<std::shared_ptr<Object>> Nib::instantiate(const std::shared_ptr<Object>& owner,
                                                      SceneReport* report) {
    SceneBuilder builder(name_, bundlePath_, report);
    if (owner)
        builder.addExisting("owner", owner, std::string(owner->className()));
    std::vector<std::shared_ptr<Object>> objects;
    const Value* list = document_.find("objects");
    if (!list || !list->isArray()) {
        builder.problem("\"objects\" is not a list");
        return objects;
    }
    for (const auto& description : list->asArray())
        if (auto object = builder.buildObject(description))
            objects.push_back(object);
    // The empty segue maker means that a segue in a nib is never made; outlets and actions connect
    // as in a scene.
    builder.connect(document_.find("connections"), {});
    builder.awakeAll();
    return objects;
}

void Nib::registerCells(TableView& table, const std::string& reuseIdentifier) {
    // The closure shares ownership, so the nib lives as long as the closure does. shared_from_this
    // needs a nib that a shared_ptr already owns, as load arranges.
    auto self = std::static_pointer_cast<Nib>(shared_from_this());
    table.registerCell(reuseIdentifier, [self]() -> std::shared_ptr<TableViewCell> {
        for (const auto& object : self->instantiate())
            if (auto cell = std::dynamic_pointer_cast<TableViewCell>(object))
                return cell;
        log::write("nib " + self->name_ + ": no table cell among its top-level objects");
        return nullptr;
    });
}

} // namespace platform
