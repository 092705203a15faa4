// Accessibility.cpp: the accessible trees other programs' windows serve, and
// our program's requests to read them and press their elements, answered as
// scheduled events in virtual time (no threads: a hung provider is a call
// whose answer never comes, and the request's bound posts instead).
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace sim {
namespace {

std::shared_ptr<AccTreeNode> Build(AccessibleNode spec) {
    auto node = std::make_shared<AccTreeNode>();
    for (AccessibleNode& child : spec.children) node->children.push_back(Build(std::move(child)));
    spec.children.clear();
    node->spec = std::move(spec);
    return node;
}

AccProvider& ProviderOf(State& s, plat::Hwnd window) { return s.accProviders[plat::Raw(window)]; }

// A call of ours that the program behind `window` holds from now: until its
// hang is lifted, it answers again, or, for a slow call, `returnsIn` ms.
void Hold(State& s, plat::Hwnd window, AccBlockedCall::Until until, std::uint32_t returnsIn = 0) {
    const Window* w = s.Find(window);
    if (!w) return;
    const std::uint64_t serial = s.nextAccBlockedSerial++;
    s.accBlocked.push_back({w->program, window, until, serial});
    if (until == AccBlockedCall::Until::kTimeIsUp) {
        s.Schedule(s.DueIn(returnsIn), [&s, serial] {
            std::erase_if(s.accBlocked, [&](const AccBlockedCall& c) { return c.serial == serial; });
        });
    }
}

// Whether a request about `window` may start: its program holds no call of
// ours, and fewer than the bound are held in all.
bool MayAsk(const State& s, plat::Hwnd window) {
    if (static_cast<int>(s.accBlocked.size()) >= plat::kAccMaxBlockedCalls) return false;
    const Window* w = s.Find(window);
    if (!w) return true;
    for (const AccBlockedCall& c : s.accBlocked) {
        if (c.program == w->program) return false;
    }
    return true;
}

// The walk of one snapshot as the win32 backend makes it: calls in order, each
// costing the provider's call time, none begun once maxMs are spent.
class Walk {
public:
    Walk(State& s, const AccProvider& provider, const plat::AccLimits& limits)
        : s_(s), provider_(provider), limits_(limits) {}

    // The snapshot, and how long after the start its answer comes. A call
    // that hung or overran its bound is held by the provider's program.
    std::uint32_t Run(AccRequestObj* request) {
        out_ = request;
        plat::AccStatus status = Ask();
        if (status == plat::AccStatus::kComplete) status = Visit(provider_.root, -1, 0);
        out_->snapshot.status = status;
        if (held_) Hold(s_, out_->window, *held_, heldFor_);
        return elapsed_;
    }

private:
    // One call into the provider; false when it cannot be made (time spent)
    // or does not return (status_ says which).
    bool Call(bool ask) {
        if (elapsed_ >= limits_.maxMs) {
            stop_ = plat::AccStatus::kTimeLimit;
            return false;
        }
        ++s_.accCalls;
        const AccessibleHang::At at = provider_.hang.at;
        const bool hangs = ask ? at == AccessibleHang::At::kAsk
                               : at == AccessibleHang::At::kTreeCalls ||
                                     (at == AccessibleHang::At::kWalkCall && ++walkCalls_ == provider_.hang.call);
        if (hangs || provider_.callMs > limits_.callMs) {
            // The ask is a send with a bound of its own: nothing stays behind.
            if (!ask) {
                held_ = hangs ? AccBlockedCall::Until::kHangLifted : AccBlockedCall::Until::kTimeIsUp;
                heldFor_ = elapsed_ + provider_.callMs;
            }
            elapsed_ += limits_.callMs;
            stop_ = plat::AccStatus::kNotAnswering;
            return false;
        }
        elapsed_ += provider_.callMs;
        return true;
    }

    plat::AccStatus Ask() {
        if (elapsed_ < limits_.maxMs) ++s_.accAsks[plat::Raw(out_->window)];
        if (!Call(true)) return stop_;
        return provider_.root ? plat::AccStatus::kComplete : plat::AccStatus::kNoObject;
    }

    plat::AccStatus Visit(const std::shared_ptr<AccTreeNode>& node, int parent, std::uint32_t depth) {
        if (out_->snapshot.elements.size() >= limits_.maxElements) return plat::AccStatus::kElementLimit;
        for (int i = 0; i < 4; ++i) {
            if (!Call(false)) return stop_;
        }
        const AccessibleNode& spec = node->spec;
        plat::AccElement e;
        e.parent = parent;
        e.depth = depth;
        e.role = spec.role;
        e.state = spec.state;
        e.nameUtf8 = spec.nameUtf8;
        e.nameAnsi = ToAnsiLossy(spec.nameUtf8);
        e.hasLocation = spec.hasLocation;
        if (spec.hasLocation) e.location = spec.location;
        const int index = static_cast<int>(out_->snapshot.elements.size());
        out_->snapshot.elements.push_back(std::move(e));
        out_->nodes.push_back(node);
        if (spec.asChildId) return plat::AccStatus::kComplete;
        if (!Call(false)) return stop_;  // the count
        if (node->children.empty()) return Finish();
        if (depth >= limits_.maxDepth) {
            depthCut_ = true;
            return Finish();
        }
        if (!Call(false)) return stop_;  // the list
        for (const auto& child : node->children) {
            const plat::AccStatus status = Visit(child, index, depth + 1);
            if (status != plat::AccStatus::kComplete && status != plat::AccStatus::kDepthLimit) return status;
        }
        return Finish();
    }

    plat::AccStatus Finish() const { return depthCut_ ? plat::AccStatus::kDepthLimit : plat::AccStatus::kComplete; }

    State& s_;
    const AccProvider& provider_;
    const plat::AccLimits& limits_;
    AccRequestObj* out_ = nullptr;
    std::uint32_t elapsed_ = 0;
    int walkCalls_ = 0;
    std::optional<AccBlockedCall::Until> held_;
    std::uint32_t heldFor_ = 0;
    bool depthCut_ = false;
    plat::AccStatus stop_ = plat::AccStatus::kFailed;
};

// Posts a request's answer at `due`, unless it was released by then.
void AnswerAt(State& s, VTime due, plat::AccRequest id, plat::Hwnd notify, plat::Msg message,
              std::function<void(AccRequestObj&)> settle) {
    s.Schedule(due, [&s, id, notify, message, settle = std::move(settle)] {
        auto it = s.accRequests.find(id);
        if (it == s.accRequests.end()) return;  // released: the late answer is dropped
        if (settle) settle(it->second);
        it->second.answered = true;
        s.Post(notify, message, id, 0);
    });
}

// The default action of a node once its call returns, as the provider does it.
plat::AccPress Press(State& s, plat::Hwnd window, const std::weak_ptr<AccTreeNode>& weak) {
    const std::shared_ptr<AccTreeNode> node = weak.lock();
    const Window* w = s.Find(window);
    if (!node || !w) return plat::AccPress::kGone;
    const AccessibleNode& spec = node->spec;
    if (spec.refuseAction) return plat::AccPress::kRefused;
    if (!spec.action) return plat::AccPress::kFailed;
    s.accPresses.push_back({window, spec.key, spec.nameUtf8, s.Now()});
    RunAs provider(s, w->program);
    spec.action();
    return plat::AccPress::kDone;
}

bool RemoveFrom(std::vector<std::shared_ptr<AccTreeNode>>& nodes, const std::string& key) {
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        if ((*it)->spec.key == key) {
            nodes.erase(it);
            return true;
        }
        if (RemoveFrom((*it)->children, key)) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- the test's controls

void Desktop::ServeAccessible(plat::Hwnd window, AccessibleNode root) {
    if (!state_->Find(window)) throw Error("ServeAccessible: not a window");
    ProviderOf(*state_, window).root = Build(std::move(root));
}

void Desktop::SetAccessibleCallMs(plat::Hwnd window, std::uint32_t ms) { ProviderOf(*state_, window).callMs = ms; }

void Desktop::HangAccessible(plat::Hwnd window, AccessibleHang hang) {
    ProviderOf(*state_, window).hang = hang;
    // The calls that hung in it come back.
    std::erase_if(state_->accBlocked, [&](const AccBlockedCall& c) {
        return c.window == window && c.until == AccBlockedCall::Until::kHangLifted;
    });
}

int Desktop::AccessibleCallsHeld() const { return static_cast<int>(state_->accBlocked.size()); }

int Desktop::AccessibleAsks(plat::Hwnd window) const {
    auto it = state_->accAsks.find(plat::Raw(window));
    return it != state_->accAsks.end() ? it->second : 0;
}

bool Desktop::RemoveAccessibleElement(plat::Hwnd window, const std::string& key) {
    auto it = state_->accProviders.find(plat::Raw(window));
    if (it == state_->accProviders.end() || !it->second.root) return false;
    if (it->second.root->spec.key == key) {
        it->second.root.reset();
        return true;
    }
    return RemoveFrom(it->second.root->children, key);
}

std::function<void()> Desktop::EndDialogAction(plat::Hwnd dialog, int result) {
    return [dialog, result] { S().EndDialog(dialog, result); };
}

const std::vector<AccessiblePressed>& Desktop::AccessiblePresses() const { return state_->accPresses; }

int Desktop::AccessibleCalls() const { return state_->accCalls; }

}  // namespace sim

// ---------------------------------------------------------------- the seam

namespace plat {

AccRequest AccStartSnapshot(Hwnd window, const AccLimits& limits, Hwnd notify, Msg message) {
    sim::State& s = sim::S();
    if (!sim::MayAsk(s, window)) return kNoAccRequest;
    const AccRequest id = s.nextAccRequest++;
    sim::AccRequestObj& request = s.accRequests[id];
    request.window = window;
    std::uint32_t after = 0;
    const sim::Window* w = s.Find(window);
    const bool hung = w && s.programs[w->program].hung;
    if (!w) {
        request.snapshot.status = AccStatus::kFailed;
    } else if (hung) {
        // A program that handles nothing never answers the ask.
        ++s.accCalls;
        ++s.accAsks[Raw(window)];
        after = limits.callMs;
        request.snapshot.status = AccStatus::kNotAnswering;
    } else {
        // Our own windows serve nothing: they answer WM_GETOBJECT with 0.
        static const sim::AccProvider kNone;
        auto it = s.accProviders.find(Raw(window));
        const sim::AccProvider& provider = it != s.accProviders.end() ? it->second : kNone;
        after = sim::Walk(s, provider, limits).Run(&request);
    }
    // Shown only once answered.
    AccSnapshot result = std::move(request.snapshot);
    request.snapshot = AccSnapshot{};
    sim::AnswerAt(s, s.DueIn(after), id, notify, message,
                  [result = std::move(result)](sim::AccRequestObj& r) { r.snapshot = result; });
    return id;
}

bool AccTakeSnapshot(AccRequest request, AccSnapshot* out) {
    sim::State& s = sim::S();
    auto it = s.accRequests.find(request);
    if (it == s.accRequests.end() || it->second.press) return false;
    *out = it->second.answered ? it->second.snapshot : AccSnapshot{};
    return true;
}

AccRequest AccStartPress(AccRequest snapshot, std::size_t index, std::uint32_t timeoutMs, Hwnd notify, Msg message) {
    sim::State& s = sim::S();
    auto it = s.accRequests.find(snapshot);
    if (it == s.accRequests.end() || it->second.press || !it->second.answered ||
        it->second.snapshot.status == AccStatus::kNotAnswering || it->second.notAnswering ||
        index >= it->second.nodes.size() || !sim::MayAsk(s, it->second.window))
        return kNoAccRequest;
    const Hwnd window = it->second.window;
    const std::weak_ptr<sim::AccTreeNode> node = it->second.nodes[index];
    const AccRequest id = s.nextAccRequest++;
    sim::AccRequestObj& request = s.accRequests[id];
    request.press = true;
    request.window = window;
    ++s.accCalls;
    auto found = s.accProviders.find(Raw(window));
    const sim::AccProvider* provider = found != s.accProviders.end() ? &found->second : nullptr;
    const sim::Window* w = s.Find(window);
    const bool providerHangs = provider && (provider->hang.at == sim::AccessibleHang::At::kPress ||
                                            provider->hang.at == sim::AccessibleHang::At::kTreeCalls);
    const bool programHung = w && s.programs[w->program].hung;
    const bool hangs = providerHangs || programHung;
    const std::uint32_t cost = provider ? provider->callMs : 1;
    const auto notAnswering = [&s, snapshot](sim::AccRequestObj& r) {
        r.pressResult = AccPress::kNotAnswering;
        auto of = s.accRequests.find(snapshot);
        if (of != s.accRequests.end()) of->second.notAnswering = true;
    };
    if (hangs) {
        sim::Hold(s, window, providerHangs ? sim::AccBlockedCall::Until::kHangLifted
                                           : sim::AccBlockedCall::Until::kProgramAnswers);
        sim::AnswerAt(s, s.DueIn(timeoutMs), id, notify, message, notAnswering);
        return id;
    }
    // (On Windows a press queued behind another of its snapshot's, and released
    // before it began, is never made; here every press started is made.)
    const bool waited = cost <= timeoutMs;
    // The provider acts when its call ends, whether or not we still wait for it.
    s.Schedule(s.DueIn(cost), [&s, window, node, id, notify, message, waited] {
        const AccPress result = sim::Press(s, window, node);
        auto r = s.accRequests.find(id);
        if (!waited || r == s.accRequests.end()) return;
        r->second.pressResult = result;
        r->second.answered = true;
        s.Post(notify, message, id, 0);
    });
    if (!waited) {
        sim::Hold(s, window, sim::AccBlockedCall::Until::kTimeIsUp, cost);
        sim::AnswerAt(s, s.DueIn(timeoutMs), id, notify, message, notAnswering);
    }
    return id;
}

bool AccTakePress(AccRequest request, AccPress* out) {
    sim::State& s = sim::S();
    auto it = s.accRequests.find(request);
    if (it == s.accRequests.end() || !it->second.press) return false;
    *out = it->second.answered ? it->second.pressResult : AccPress::kPending;
    return true;
}

bool AccRelease(AccRequest request) { return sim::S().accRequests.erase(request) == 1; }

}  // namespace plat
