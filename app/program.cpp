#include "app/program.h"

#include <exception>
#include <memory>

#include "app/forms/program_forms.h"
#include "script/paths/program_path.h"
#include "ui/application.h"

namespace tav {

int RunProgram(TApplication& application, const TProgramStart& start) {
  // Message boxes without a caption of their own show the program's name.
  application.SetTitle(start.ProgramFile.substr(start.ProgramFile.find_last_of('\\') + 1));
  // Its file dialogs open the file system's folders that the program's paths name.
  application.SetFileSystemPath(LinuxPath);
  const auto main_form = std::make_unique<TMainForm>(nullptr, start);
  try {
    main_form->FormCreate();
    CreateProgramForms(*main_form);
  } catch (const std::exception& e) {
    application.ShowException(e);
    return 1;
  }
  application.Run();
  return main_form->ExitStatus();
}

}  // namespace tav
