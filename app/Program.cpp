// Program.cpp: the program's start-up.
#include "app/Program.h"

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/vcl/Application.h"

void RunVennik() {
    vcl::Application->Initialize();
    vcl::Application->SetTitle("Vennik");
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form2);
    vcl::Application->Run();
}
