#pragma once

#include "app/forms/main_form.h"

namespace tav {

class TApplication;

// Runs the program on the application's back end until it ends: the main form builds the
// system, the program's forms are made hidden, and the message loop runs until the main task
// closes the main form. A creation that fails is shown and ends the run at once. Returns the
// exit status: 0, or 1 after a failed creation or, without windows, a failed start script.
int RunProgram(TApplication& application, const TProgramStart& start);

}  // namespace tav
