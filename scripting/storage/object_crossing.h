#pragma once

#include "runtime/objects/ref_obj.h"

namespace tav {

class TContextInterfaceImplementation;
class TSLObject;

// Script objects reach a native method and leave it as integers of the object handles: the method
// runs "objtoint" or "inttoobj" between two of its steps. The handle taken for the crossing is
// given back once the object has crossed, so that it holds the object no longer than that.
//   take:  step 0  context.SetCallState(1); context.ExecuteWord("objtoint");
//          step 1  const TRef<TSLObject> object = PopObjToInt(context); ...
//   give:  step 0  ...; PushIntToObj(context, object);
//          again   EndIntToObj(context);

// The object of the handle "objtoint" left on top, the handle given back.
TRef<TSLObject> PopObjToInt(TContextInterfaceImplementation& context);
// Pushes a handle of the object and runs "inttoobj" next, which turns it into the object; the
// method is entered again with a call state that is not 0.
void PushIntToObj(TContextInterfaceImplementation& context, TSLObject* object);
// At that entry: gives the handle back and ends the call.
void EndIntToObj(TContextInterfaceImplementation& context);

}  // namespace tav
