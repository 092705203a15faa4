// ClassLibraryTest.h: a DesktopTest whose program uses the class library. The
// application starts fresh and is taken down before the leak check, as the
// program's end takes down its forms and their components.
#pragma once

#include "platform/vcl/Vcl.h"
#include "tests/support/DesktopTest.h"

class ClassLibraryTest : public DesktopTest {
protected:
    void SetUp() override {
        vcl::ResetApplication();
        DesktopTest::SetUp();
    }
    void TearDown() override {
        vcl::ResetApplication();
        DesktopTest::TearDown();
    }
};
