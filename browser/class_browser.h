// The class browser: the program's entry function and its steps.
#pragma once

#include <string>

namespace browser {

// Walks the registry into class rows, shows them in "Available OLE classes",
// inspects the classes the user picks, returns when the user confirms the end.
void MAIN();

// Creates the object of the ProgID field and shows its variables and
// function lines; says "can't create the object" when creation fails.
void OLEINSPECT(const std::string& progIdField, const std::string& serverField);

// The default value of CLSID\<classId>\InprocServer32, zero bytes removed;
// the empty text on every failure.
std::string SERVERNAME(const std::string& classId);

}  // namespace browser
