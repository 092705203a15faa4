// The accessible provider of the contract tests on the simulated desktop: a
// window of another program serving the probe's trees.
#include "platform/sim/Desktop.h"
#include "tests/contract/AccessibleProvider.h"
#include "tests/e2e/probes/AccShapes.h"

namespace contract {
namespace {

class SimProvider final : public Provider {
public:
    explicit SimProvider(const ProviderSetup& setup) : desktop_(sim::Desktop::Current()) {
        const sim::ProgramId program = desktop_.AddProgram("accprobe");
        sim::DialogSpec spec;
        spec.className = "VennikAccProbe";
        spec.captionUtf8 = "確認";
        spec.rect = accshape::kWindowRect;
        window_ = desktop_.ShowDialog(program, spec).dialog;
        const accshape::Element& shape = *accshape::Find(setup.shape);
        int walkCalls = 0;
        firstButtonName_ = 0;
        desktop_.ServeAccessible(window_, Node(shape, setup.refusePress, &walkCalls));
        if (setup.hang == "ask") desktop_.HangAccessible(window_, {sim::AccessibleHang::At::kAsk, 0});
        if (setup.hang == "press") desktop_.HangAccessible(window_, {sim::AccessibleHang::At::kPress, 0});
        if (setup.hang == "walk") desktop_.HangAccessible(window_, {sim::AccessibleHang::At::kWalkCall, firstButtonName_});
        // As the probe does, it answers again after its hang.
        if (!setup.hang.empty()) {
            const plat::Hwnd window = window_;
            desktop_.After(setup.hangMs, [this, window] {
                if (plat::IsWindow(window)) desktop_.HangAccessible(window, {});
            });
        }
    }

    ~SimProvider() override {
        if (plat::IsWindow(window_)) desktop_.Destroy(window_);
    }

    plat::Hwnd Window() const override { return window_; }
    std::vector<std::string> Pressed() override {
        std::vector<std::string> out;
        for (const sim::AccessiblePressed& p : desktop_.AccessiblePresses())
            if (p.window == window_) out.push_back(p.nameUtf8);
        return out;
    }
    void RemoveButtons() override {
        for (int i = 0; i < buttons_; ++i) desktop_.RemoveAccessibleElement(window_, "button " + std::to_string(i));
    }
    void Close() override { desktop_.Destroy(window_); }

private:
    // The tree as the simulated provider serves it, and the number of the
    // walk's call (after the ask) that asks for the first button's name, in the
    // order the desktop counts calls: role, name, state, location, then an
    // object's count and list.
    sim::AccessibleNode Node(const accshape::Element& e, bool refuse, int* calls) {
        sim::AccessibleNode n;
        n.role = e.role;
        n.nameUtf8 = e.nameUtf8;
        n.state = e.state;
        const plat::Rect w = accshape::kWindowRect;
        n.location = {w.left + e.client.left, w.top + e.client.top, w.left + e.client.right, w.top + e.client.bottom};
        n.asChildId = !e.object;
        n.refuseAction = refuse;
        *calls += 1;
        if (e.role == plat::kRoleSystemPushButton) {
            if (firstButtonName_ == 0) firstButtonName_ = *calls + 1;
            n.key = "button " + std::to_string(buttons_++);
            if (!(e.state & plat::kStateSystemUnavailable)) n.action = sim::Desktop::EndDialogAction(window_, plat::kIdOk);
        }
        *calls += 3;
        if (e.object) *calls += e.children.empty() ? 1 : 2;
        for (const accshape::Element& c : e.children) n.children.push_back(Node(c, refuse, calls));
        return n;
    }

    sim::Desktop& desktop_;
    plat::Hwnd window_{};
    int buttons_ = 0;
    int firstButtonName_ = 0;
};

}  // namespace

std::unique_ptr<Provider> StartProvider(const ProviderSetup& setup) { return std::make_unique<SimProvider>(setup); }

}  // namespace contract
