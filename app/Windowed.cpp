#include "app/App.h"

namespace trackside {

// The windowed game arrives with the renderer.
int RunWindowed(const Options&) { return -1; }

}  // namespace trackside
