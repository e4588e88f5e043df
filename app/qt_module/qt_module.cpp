// The window back end as a module of its own: the program loads it only when it shows windows.
#include "ui/qt/qt_back_end.h"

extern "C" tav::TEventSource* TavCreateWindowBackEnd(tav::TApplication& application) {
  return new tav::TQtBackEnd(application);
}
