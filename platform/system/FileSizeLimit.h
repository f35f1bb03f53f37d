#pragma once

namespace platform {

// A write past the process's file-size limit fails with an error, like one on a full disk, instead of ending
// the process with a signal: the save that hit the limit then says why, and the run ends the normal way.
void reportFileSizeLimitAsWriteError();

} // namespace platform
