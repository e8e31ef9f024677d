#pragma once
// A nib: the scene file "<name>.nib.json" of a bundle folder, with top-level objects in order.
// Each instantiation builds new objects; the id "owner" in connections names the owner given to
// instantiate (connections to it are skipped, with a log line, when there is none).

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/scene/SceneReport.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class TableView;

class Nib : public Object {
public:
    // Nothing, with a log line, when the file is missing or unreadable.
    static std::shared_ptr<Nib> load(const std::string& name, const std::string& bundlePath,
                                     SceneReport* report = nullptr);
    Nib(std::string name, std::string bundlePath, Value document);
    std::string_view className() const override { return "Nib"; }

    const std::string& name() const { return name_; }
    // The top-level objects in file order (a broken one is left out).
    std::vector<std::shared_ptr<Object>> instantiate(const std::shared_ptr<Object>& owner = nullptr,
                                                     SceneReport* report = nullptr);
    // Registers the nib's first top-level cell for a reuse identifier of the table.
    void registerCells(TableView& table, const std::string& reuseIdentifier);

private:
    std::string name_;
    std::string bundlePath_;
    Value document_;
};

} // namespace platform
