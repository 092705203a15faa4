// Ownership, destruction order and removal notices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Component.h"

namespace {

using Log = std::vector<std::string>;

// Writes each notice it receives and its own destruction to a shared log, such as "A remove B" or
// "~B", so the tests can compare the exact order of events.
class Recorder : public vcl::TComponent {
public:
    Recorder(vcl::TComponent* owner, std::string name, Log* log) : TComponent(owner), log_(log) { SetName(name); }
    ~Recorder() override { log_->push_back("~" + Name()); }
    void Notification(vcl::TComponent* c, vcl::TOperation op) override {
        TComponent::Notification(c, op);
        log_->push_back(Name() + (op == vcl::opRemove ? " remove " : " insert ") + c->Name());
    }

private:
    // Not owned. The log must outlive the recorder, whose destructor still writes to it, so tests
    // declare the log first.
    Log* log_;
};

// Tells whether the departing component was still whole when the notice came.
class Menu : public vcl::TComponent {
public:
    using TComponent::TComponent;
};
class MenuUser : public vcl::TComponent {
public:
    using TComponent::TComponent;
    Menu* menu = nullptr;
    void Notification(vcl::TComponent* c, vcl::TOperation op) override {
        TComponent::Notification(c, op);
        // The cast succeeds only while the Menu part of c still exists. A notice sent from the
        // base class destructor would fail it and leave menu dangling.
        if (op == vcl::opRemove && dynamic_cast<Menu*>(c) != nullptr && c == menu) menu = nullptr;
    }
};

TEST(Component, OwnerDestroysWhatItOwnsLastCreatedFirst) {
    Log log;
    auto* owner = new Recorder(nullptr, "Owner", &log);
    new Recorder(owner, "A", &log);
    new Recorder(owner, "B", &log);
    new Recorder(owner, "C", &log);
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(1)->Name(), "B");
    // Drops the insert notices from the set-up.
    log.clear();
    owner->Free();
    Log destroyed;
    // Removal notices are mixed in with the destructor entries; only the latter matter for this
    // order.
    for (const auto& line : log)
        if (line[0] == '~') destroyed.push_back(line);
    EXPECT_EQ(destroyed, (Log{"~C", "~B", "~A", "~Owner"}));
}

TEST(Component, JoiningAnOwnerIsAnnouncedToTheOwnerAndItsComponents) {
    Log log;
    Recorder owner(nullptr, "Owner", &log);
    // No delete is needed: the owner on the stack destroys its components when it goes out of
    // scope.
    new Recorder(&owner, "A", &log);
    log.clear();
    new Recorder(&owner, "B", &log);
    // The constructor of B's TComponent part runs before its name is set.
    EXPECT_EQ(log, (Log{"A insert ", "Owner insert "}));
}

TEST(Component, LeavingIsAnnouncedToTheOwnerAndItsOtherComponents) {
    Log log;
    Recorder owner(nullptr, "Owner", &log);
    new Recorder(&owner, "A", &log);
    auto* b = new Recorder(&owner, "B", &log);
    log.clear();
    b->Free();
    // The sibling hears first, then the owner, and only then does B's destructor run, so B still
    // has its name in both notices.
    EXPECT_EQ(log, (Log{"A remove B", "Owner remove B", "~B"}));
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(Component, FreeNotificationReachesAComponentOfAnotherOwner) {
    Log log;
    Recorder ownerOne(nullptr, "One", &log);
    Recorder ownerTwo(nullptr, "Two", &log);
    auto* watcher = new Recorder(&ownerOne, "Watcher", &log);
    auto* watched = new Recorder(&ownerTwo, "Watched", &log);
    // The two components have different owners, so without this registration the watcher would
    // hear nothing of the removal.
    watched->FreeNotification(watcher);
    log.clear();
    watched->Free();
    // Only the first entry is compared, since Watched's own owner is notified as well.
    EXPECT_EQ(log.front(), "Watcher remove Watched");
}

TEST(Component, AWatcherThatGoesFirstIsNotToldLater) {
    Log log;
    auto* watcher = new Recorder(nullptr, "Watcher", &log);
    auto* watched = new Recorder(nullptr, "Watched", &log);
    watched->FreeNotification(watcher);
    watcher->Free();
    log.clear();
    watched->Free();  // would reach the freed watcher if it were still listed (ASan)
    EXPECT_EQ(log, (Log{"~Watched"}));
}

TEST(Component, RemovalNoticeComesWhileTheDepartingComponentIsWhole) {
    vcl::TComponent owner(nullptr);
    auto* user = new MenuUser(&owner);
    auto* menu = new Menu(&owner);
    user->menu = menu;
    menu->FreeNotification(user);
    menu->Free();
    EXPECT_EQ(user->menu, nullptr);
}

TEST(Component, FreeAndNilClearsTheVariableFirst) {
    auto* menu = new Menu(nullptr);
    vcl::FreeAndNil(menu);
    EXPECT_EQ(menu, nullptr);
}

TEST(Component, DesigningIsOffUnlessSet) {
    vcl::TComponent c(nullptr);
    EXPECT_FALSE(c.InState(vcl::csDesigning));
    c.SetDesigning(true);
    EXPECT_TRUE(c.InState(vcl::csDesigning));
    // Setting one state flag must not switch on another.
    EXPECT_FALSE(c.InState(vcl::csLoading));
}

}  // namespace
