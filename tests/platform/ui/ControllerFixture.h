/*
 * Each controller appends its name and the callback to one shared log, so a test can check the
 * order of callbacks across several controllers as a single list. SetUp installs a recording root
 * in the game window, lets its first appearance finish and then empties the log, so a test body
 * reads only what it caused itself.
 */
#pragma once
// Controllers that write down their appearance callbacks, and a game window whose root is one.

#include "UiFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

struct CallLog {
    std::vector<std::string> calls;
    void add(const std::string& call) { calls.push_back(call); }
    // Leaves the log empty, so the next check sees only later calls.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

class RecordingController : public platform::ViewController {
public:
    RecordingController(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_.add(name_ + " didLoad"); }
    void viewWillAppear(bool) override { log_.add(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.add(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.add(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.add(name_ + " didDisappear"); }

private:
    std::string name_;
    // A reference, not a copy: the log must outlive the controller's last callback.
    CallLog& log_;
};

class ControllerFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = std::make_shared<RecordingController>("root", log);
        platform::ViewController::setRootViewController(*game, root);
        ui.settle();
        log.take();
    }
    std::shared_ptr<RecordingController> make(const std::string& name) {
        return std::make_shared<RecordingController>(name, log);
    }

    CallLog log;
    std::shared_ptr<RecordingController> root;
};
