// The kit's error handler for run-time errors that no recovery catches.
#pragma once

namespace kit {

// Installs the handler: it writes the error's report to "error.log" in the
// current directory, shows it in the kit's error dialog, and when the user
// quits there ends the process with exit code 1.
void ERRORSYS();

}  // namespace kit
