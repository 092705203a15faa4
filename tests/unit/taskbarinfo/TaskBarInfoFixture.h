// TaskBarInfoFixture.h: a fresh simulated desktop (1024x768, taskbar at the
// bottom) per test, a way to make the component, and at the end no handle of
// the program left.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "components/TaskBarInfo.h"
#include "platform/sim/Desktop.h"
#include "tests/support/ClassLibraryTest.h"

inline void PrintTo(TkqsBarPosition p, std::ostream* os) {
    static const char* const names[] = {"abeBottom", "abeLeft", "abeRight", "abeTop"};
    *os << (p <= abeTop ? names[p] : "?");
}

struct FreeComponent {
    void operator()(vcl::TObject* object) const { object->Free(); }
};
using ComponentPtr = std::unique_ptr<TkqsTaskBarInfo, FreeComponent>;

class TaskBarInfoTest : public ClassLibraryTest {
protected:
    void TearDown() override {
        bar.reset();
        ClassLibraryTest::TearDown();
    }

    // The component as Form1 holds it, without an owner here.
    TkqsTaskBarInfo& Make() {
        bar.reset(new TkqsTaskBarInfo(nullptr));
        return *bar;
    }

    // The taskbar moves (or changes state) and the shell says so.
    void MoveTaskbar(plat::Rect rect, std::uint32_t state, plat::WParam notification = plat::kAbnPosChanged) {
        desktop.SetTaskbar(rect, state);
        desktop.NotifyAppBars(notification);
    }

    ComponentPtr bar;
};
