// Program.cpp: the program's start-up.
#include "app/Program.h"

#include "app/SingleInstance.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/vcl/Application.h"

void RunVennik() {
    // One Vennik per session, decided before any window exists: a second
    // start asks the first to show itself and ends.
    single_instance::TInstanceLock instance;
    if (!instance.Acquire()) return;
    vcl::Application->Initialize();
    vcl::Application->SetTitle("Vennik");
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form2);
    // A later start is answered as "About Vennik" is.
    single_instance::TInstanceWindow ear([] {
        if (Form1 != nullptr) Form1->About1Click(Form1);
    });
    vcl::Application->Run();
}
